#include "RegressFiles.h"

#include "renderer/Renderer_ImageDecoding.h"

namespace {

bool Decode(const std::vector<unsigned char>& bytes)
{
    Renderer::DecodedImage image;
    return Renderer::DecodeImage(bytes.data(), bytes.size(), image);
}

TEST(RendererRegressFiles, DamagedImagesAreRefusedCleanly)
{
    const RegressFiles::Case cases[] = {
        // A 16 x 16 PNG whose data chunk claims 1.6 GB.
        {"image_decode/oom-png-1.6GB-from-145-bytes.png", Decode, false},
        {"image_decode/ubsan-stb-null-plus-zero.png", Decode, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
}

} // namespace
