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

  TextureOGL* Find(const char* fileName) const;
  void Insert(const char* fileName, TextureOGL* texture);
  void Add(TextureOGL* texture);
  void Remove(TextureOGL* texture, const char* fileName);
  size_t GetTextureCount() const { return m_textures.size(); }
  // The named textures that some pointer still holds.
  std::vector<TextureOGL*> GetHeldNamed() const;

 private:
  std::vector<TextureOGL*> m_textures;
  std::map<std::string, TextureOGL*> m_byName;
};

}  // namespace Renderer
