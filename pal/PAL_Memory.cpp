/*
 * Sets glibc's mmap threshold so large blocks use their own mappings; other C libraries are left
 * alone.
 */
#include "pal/PAL_Memory.h"

#include <malloc.h>

namespace PAL {

bool KeepLargeBlocksOutOfHeap()
{
#if defined(__GLIBC__)
    // mallopt returns 1 on success. A fixed threshold also stops glibc from adjusting it by
    // itself.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes)) == 1;
#else
    return false;
#endif
}

} // namespace PAL
