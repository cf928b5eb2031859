// A raw surface file (a header and RGBA rows), read as a surface whose name
// has no picture ending, then copied.

#include "core/Core_Pointer.h"
#include "fuzz/Fuzz_Support.h"
#include "renderer/Renderer_Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::WriteScratchFile("surface.raw", data, size);
    Core::Pointer<Renderer::Surface> surface(new Renderer::Surface(path.c_str()));
    Core::Pointer<Renderer::Surface> copy(surface->Clone());
    return 0;
}
