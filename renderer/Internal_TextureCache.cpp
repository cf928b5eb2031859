/*
 * Keeps one process-wide texture registry, made by Create and freed by Destroy, which runs the
 * destroy hook first so the hook still finds the cache through Get. Each texture is listed by Add
 * and, separately, filed under its name by Insert. Remove takes it out of both.
 */
#include "renderer/Internal_TextureCache.h"

#include <algorithm>

namespace Renderer {

namespace {
TextureCache* g_cache = nullptr;
TextureCache::DestroyHook g_destroyHook = nullptr;
}  // namespace

void TextureCache::Create() {
  // A second Create keeps the existing cache.
  if (g_cache == nullptr) g_cache = new TextureCache();
}

void TextureCache::Destroy() {
  if (g_destroyHook != nullptr) g_destroyHook();
  delete g_cache;
  g_cache = nullptr;
}

TextureCache* TextureCache::Get() { return g_cache; }

void TextureCache::SetDestroyHook(DestroyHook hook) { g_destroyHook = hook; }

TextureOGL* TextureCache::Find(const char* fileName) const {
  auto it = m_byName.find(fileName);
  return it == m_byName.end() ? nullptr : it->second;
}

void TextureCache::Insert(const char* fileName, TextureOGL* texture) { m_byName[fileName] = texture; }

std::vector<TextureOGL*> TextureCache::GetNamed() const {
  std::vector<TextureOGL*> named;
  for (const auto& entry : m_byName) named.push_back(entry.second);
  return named;
}

void TextureCache::Add(TextureOGL* texture) { m_textures.push_back(texture); }

void TextureCache::Remove(TextureOGL* texture, const char* fileName) {
  m_textures.erase(std::remove(m_textures.begin(), m_textures.end(), texture), m_textures.end());
  auto it = m_byName.find(fileName);
  // The name entry goes only if it still maps to this texture, so another texture filed under the
  // same name stays findable.
  if (it != m_byName.end() && it->second == texture) m_byName.erase(it);
}

}  // namespace Renderer
