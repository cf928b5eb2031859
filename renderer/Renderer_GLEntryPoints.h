#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

namespace Renderer {

// Extension entry points of the current context; null when the driver does
// not provide them. Reloaded after every make-current.
struct GLEntryPoints {
  PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
  PFNGLSECONDARYCOLORPOINTERPROC glSecondaryColorPointer = nullptr;
  PFNGLFOGCOORDPOINTERPROC glFogCoordPointer = nullptr;
  PFNGLSECONDARYCOLORPOINTEREXTPROC glSecondaryColorPointerEXT = nullptr;
  PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
  PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
  PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
  PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
  PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
  PFNGLMAPBUFFERARBPROC glMapBufferARB = nullptr;
  PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB = nullptr;
};

GLEntryPoints& GetGLEntryPoints();

// Needs a current context.
void LoadGLEntryPoints();

}  // namespace Renderer
