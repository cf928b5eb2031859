#pragma once

// How the process heap hands memory back to the system.
namespace PAL {

// Blocks of at least this many bytes are mapped on their own and unmapped
// when freed.
const unsigned long kOwnMappingBytes = 1ul << 20;

// Makes blocks of kOwnMappingBytes and more (pictures while they are
// decoded and converted, sound buffers, the driver's texture stores) go to
// the system and back on their own. Left to itself the C library raises
// that bar to the size of each such block freed, and the next ones stay in
// the heap after they are freed, counted in the process's memory. False
// when the C library does not take the setting.
bool KeepLargeBlocksOutOfHeap();

} // namespace PAL
