/*
 * Masks rand() to its low 15 bits, giving 0..32767.
 */
#include "core/Core_Random.h"

#include <cstdlib>

namespace Core {

int Rand15() { return std::rand() & 0x7FFF; }

} // namespace Core
