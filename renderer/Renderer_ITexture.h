#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"

#include <string>
#include <vector>

namespace Renderer {

// A texture the renderer can bind. Kind 1 is two-dimensional.
class ITexture : public Core::Object {
 public:
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetFormat() const = 0;
  virtual int GetTextureKind() const = 0;
  virtual unsigned int GetHandle() const = 0;
  // Loads the image again after ReleaseHandle.
  virtual void Restore() = 0;
  // Frees the device texture; the object stays. (Not named Release: that is
  // the reference count's decrement, which counted pointers call.)
  virtual void ReleaseHandle() = 0;
  virtual bool HasMipmaps() const = 0;
  virtual const Core::String& GetName() const = 0;
};

// The texture of the file, shared by name: loaded on first request; later
// requests return the same texture whatever their mipmap flag. Needs a
// current renderer. Returns a texture (a pattern when the file cannot be
// read), or null when no OpenGL context is current.
Core::Pointer<ITexture> CreateTexture(const char* fileName, bool mipmaps);

// The textures loaded from files and alive now, counted. Held while one
// level gives way to the next, the files both levels use are neither read
// nor sent to the device again; dropping the list frees the rest.
std::vector<Core::Pointer<ITexture>> HoldLoadedTextures();

// The names given to CreateTexture, since the last call, of files with a
// picture's ending (.png, .bmp, .jpg) that did not decode: missing,
// unreadable or damaged inside. Their textures hold the pattern; whether
// that may stand is the caller's to say. The list is emptied.
std::vector<std::string> TakeUndecodedPictures();

}  // namespace Renderer
