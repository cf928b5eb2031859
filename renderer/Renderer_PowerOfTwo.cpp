/*
 * Power-of-two rounding on 32-bit values, built on a top-down scan for the highest set bit.
 */
#include "renderer/Renderer_PowerOfTwo.h"

namespace Renderer {

namespace {
// Returns 0 when n is 0, since the probe bit shifts all the way out.
uint32_t HighestBit(uint32_t n) {
  uint32_t bit = 0x80000000u;
  while (bit != 0 && (n & bit) == 0) bit >>= 1;
  return bit;
}
}  // namespace

bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

uint32_t NextPowerOfTwo(uint32_t n) {
  if (n == 0) return 1;
  uint32_t high = HighestBit(n);
  if (high == 0x80000000u) return high;
  return high << 1;
}

uint32_t PreviousPowerOfTwo(uint32_t n) {
  if (n <= 1) return 1;
  uint32_t high = HighestBit(n);
  return IsPowerOfTwo(n) ? high >> 1 : high;
}

uint32_t NearestPowerOfTwo(uint32_t n) {
  if (IsPowerOfTwo(n)) return n;
  uint32_t up = NextPowerOfTwo(n);
  uint32_t down = PreviousPowerOfTwo(n);
  // Wider arithmetic: up can be 2^31 and n above it.
  int64_t above = static_cast<int64_t>(up) - n;
  int64_t below = static_cast<int64_t>(n) - down;
  // Example: 6 lies 2 from both 4 and 8, so the tie goes up to 8; 5 lies 1 below and 3 above,
  // giving 4.
  return above > below ? down : up;
}

}  // namespace Renderer
