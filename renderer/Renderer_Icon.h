#pragma once
#include "core/Core_Pointer.h"
#include "renderer/Renderer_Surface.h"

namespace Renderer {

// Reads the PNG picture stored in an ICO file (the largest when there are
// several) as a surface; null when the file holds no readable PNG picture.
// The name is an engine path ("\\Resources\\...").
Core::Pointer<Surface> LoadIconSurface(const char* fileName);

}  // namespace Renderer
