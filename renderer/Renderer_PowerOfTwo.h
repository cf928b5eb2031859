#pragma once
#include <cstdint>

// Power-of-two sizes for textures on hardware without arbitrary sizes.
namespace Renderer {

bool IsPowerOfTwo(uint32_t n);
// 1 for 0; twice the highest set bit; 2^31 when bit 31 is set.
uint32_t NextPowerOfTwo(uint32_t n);
// The highest set bit, halved when n already is a power of two; 1 for 0 and 1.
uint32_t PreviousPowerOfTwo(uint32_t n);
// The closer of the two neighbours; a tie goes up. 0 gives 1.
uint32_t NearestPowerOfTwo(uint32_t n);

}  // namespace Renderer
