/*
 * Writes bytes to a new file in one shared temporary folder; the rising serial prefix keeps two
 * calls with the same name from overwriting each other.
 */
#include "framework/Framework_TestFiles.h"

#include "TempFolder.h"

#include <fstream>

namespace FrameworkTest {

std::string TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    static const TempFolder folder("fw");
    static int serial = 0;
    const std::string path = folder.File(std::to_string(++serial) + "_" + name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace FrameworkTest
