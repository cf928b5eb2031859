#pragma once
#include <map>
#include <string>
#include <vector>

namespace Renderer {

class TextureOGL;

// Every live texture and the textures by file name (case-sensitive). Holds
// no references: a texture removes itself when it is destroyed. Exists
// while the renderer exists.
class TextureCache {
 public:
  static void Create();
  static void Destroy();
  static TextureCache* Get();
  // Runs as the cache goes, before it is freed (the prefetch drops the
  // pictures decoded for textures that were never made).
  typedef void (*DestroyHook)();
  static void SetDestroyHook(DestroyHook hook);

  TextureOGL* Find(const char* fileName) const;
  void Insert(const char* fileName, TextureOGL* texture);
  void Add(TextureOGL* texture);
  void Remove(TextureOGL* texture, const char* fileName);
  size_t GetTextureCount() const { return m_textures.size(); }
  // The named textures, in name order.
  std::vector<TextureOGL*> GetNamed() const;

 private:
  std::vector<TextureOGL*> m_textures;
  std::map<std::string, TextureOGL*> m_byName;
};

}  // namespace Renderer
