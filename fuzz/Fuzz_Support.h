#pragma once

// Shared by every fuzz target: the libFuzzer entry point each target defines,
// a scratch file for readers that take a path, and a cursor over the bytes
// for targets whose first bytes choose what to run.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Fuzz {

// Writes the bytes to <scratch dir>/<name> and returns that native path. The
// directory is private to the process and removed when it exits.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// The path a scratch file of that name would have (for outputs).
std::string ScratchPath(const std::string& name);

// Takes bytes off the front of the input; past the end it yields zeros.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    const std::uint8_t* Rest() const { return m_data; }
    std::size_t RestSize() const { return m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

} // namespace Fuzz
