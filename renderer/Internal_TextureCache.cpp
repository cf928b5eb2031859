#include "renderer/Internal_TextureCache.h"

#include <algorithm>

#include "core/Core_Pointer.h"
#include "renderer/Internal_TextureOGL.h"
#include "renderer/Renderer_PicturePrefetch.h"
#include "renderer/Renderer_RenderingContext.h"

namespace Renderer {

namespace {
TextureCache* g_cache = nullptr;
}  // namespace

void TextureCache::Create() {
  if (g_cache == nullptr) g_cache = new TextureCache();
}

void TextureCache::Destroy() {
  // Pictures decoded for textures that were never made go with the cache.
  PicturePrefetch::Drop();
  delete g_cache;
  g_cache = nullptr;
}

TextureCache* TextureCache::Get() { return g_cache; }

TextureOGL* TextureCache::Find(const char* fileName) const {
  auto it = m_byName.find(fileName);
  return it == m_byName.end() ? nullptr : it->second;
}

void TextureCache::Insert(const char* fileName, TextureOGL* texture) { m_byName[fileName] = texture; }

std::vector<TextureOGL*> TextureCache::GetHeldNamed() const {
  std::vector<TextureOGL*> held;
  for (const auto& entry : m_byName)
    if (entry.second->GetRefCount() > 0) held.push_back(entry.second);
  return held;
}

void TextureCache::Add(TextureOGL* texture) { m_textures.push_back(texture); }

void TextureCache::Remove(TextureOGL* texture, const char* fileName) {
  m_textures.erase(std::remove(m_textures.begin(), m_textures.end(), texture), m_textures.end());
  auto it = m_byName.find(fileName);
  if (it != m_byName.end() && it->second == texture) m_byName.erase(it);
}

Core::Pointer<ITexture> CreateTexture(const char* fileName, bool mipmaps) {
  if (fileName == nullptr) fileName = "";
  // Every GL call below needs a context; without one there is no texture.
  if (!RenderingContext::IsAnyCurrent()) return Core::Pointer<ITexture>();
  TextureCache* cache = TextureCache::Get();
  if (cache != nullptr) {
    if (TextureOGL* found = cache->Find(fileName)) return Core::Pointer<ITexture>(found);
  }
  TextureOGL* texture = new TextureOGL(fileName, mipmaps);
  if (cache != nullptr) cache->Insert(fileName, texture);
  return Core::Pointer<ITexture>(texture);
}

std::vector<Core::Pointer<ITexture>> HoldLoadedTextures() {
  std::vector<Core::Pointer<ITexture>> held;
  if (TextureCache* cache = TextureCache::Get())
    for (TextureOGL* texture : cache->GetHeldNamed()) held.emplace_back(texture);
  return held;
}

}  // namespace Renderer
