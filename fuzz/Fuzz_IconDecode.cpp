// The window icon's file: an .ico container or a plain picture.

#include "fuzz/Fuzz_Support.h"
#include "pal/PAL_Icon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PAL::IconImage icon;
    PAL::DecodeIcon(data, size, 32, icon);
    return 0;
}
