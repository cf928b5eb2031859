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
        // A JPEG Huffman table of more than 256 codes, which the decoder
        // would write past its arrays.
        {"image_decode/ubsan-jpeg-huffman-table-over-256-codes.jpg", Decode, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
}

} // namespace
