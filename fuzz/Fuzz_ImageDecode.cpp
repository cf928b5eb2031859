// Image bytes as texture loading decodes them, then the conversions a
// texture makes of the picture.

#include "fuzz/Fuzz_Support.h"
#include "renderer/Renderer_ImageDecoding.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Renderer::DecodedImage image;
    if (!Renderer::DecodeImage(data, size, image))
        return 0;
    std::vector<std::uint8_t> surface;
    Renderer::ConvertToSurfacePixels(image, surface);
    Renderer::DecodedImage scaled;
    Renderer::ResampleImage(image, 7, 5, scaled);
    return 0;
}
