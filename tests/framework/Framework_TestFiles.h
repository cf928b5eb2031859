#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FrameworkTest {

// Writes the bytes to a fresh file in the test's temporary directory and
// returns its path.
std::string TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

} // namespace FrameworkTest
