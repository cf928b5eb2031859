#include "framework/Framework_TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace FrameworkTest {

std::string TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    static int serial = 0;
    const std::string path = ::testing::TempDir() + "fw_" + std::to_string(getpid()) + "_" +
                             std::to_string(++serial) + "_" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace FrameworkTest
