#include "RegressFiles.h"

#include "pal/PAL_Icon.h"

namespace {

bool DecodeAsIcon(const std::vector<unsigned char>& bytes)
{
    PAL::IconImage image;
    return PAL::DecodeIcon(bytes.data(), bytes.size(), 32, image);
}

TEST(PALRegressFiles, DamagedIconsAreRefusedCleanly)
{
    const RegressFiles::Case cases[] = {
        // Picture formats the engine does not read, claiming huge sizes.
        {"icon_decode/oom-tga-1.1GB-from-17-bytes.tga", DecodeAsIcon, false},
        {"icon_decode/timeout-tga-18-bytes.tga", DecodeAsIcon, false},
        // A PNG entry whose data chunk claims a gigabyte.
        {"icon_decode/oom-ico-png-entry-1GB.ico", DecodeAsIcon, false},
        // A JPEG Huffman table of more than 256 codes, which the decoder
        // would write past its arrays.
        {"icon_decode/ubsan-jpeg-huffman-table-over-256-codes.jpg", DecodeAsIcon, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
}

} // namespace
