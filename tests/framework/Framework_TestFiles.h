#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FrameworkTest {

// Writes the bytes to a fresh file in a temporary folder of this program's
// own, removed when the program ends, and returns its path.
std::string TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

} // namespace FrameworkTest
