#include "core/Core_DiskFile.h"

#include "core/Core_Path.h"

#include <cstring>

namespace Core {

DiskFile::DiskFile(const char* path, int mode) : m_size(0), m_position(0), m_reading(false)
{
    Open(path ? std::string(path) : std::string(), mode);
}

DiskFile::DiskFile(const std::string& path, int mode) : m_size(0), m_position(0), m_reading(false)
{
    Open(path, mode);
}

DiskFile::DiskFile(const String& path, int mode) : m_size(0), m_position(0), m_reading(false)
{
    Open(path.ToStdString(), mode);
}

DiskFile::~DiskFile() { Close(); }

void DiskFile::Open(const std::string& path, int mode)
{
    Close();
    if (mode != Reading && mode != Writing)
        return;
    std::string native = ToNativePath(path);
    if (mode == Reading) {
        m_stream.open(native, std::ios::in | std::ios::binary);
        if (m_stream.is_open()) {
            m_reading = true;
            m_stream.seekg(0, std::ios::end);
            std::streamoff end = m_stream.tellg();
            m_stream.seekg(0, std::ios::beg);
            m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
    } else {
        m_stream.open(native, std::ios::out | std::ios::binary | std::ios::trunc);
    }
}

void DiskFile::Close()
{
    if (m_stream.is_open())
        m_stream.close();
    ClearObjectTable();
    m_reading = false;
    m_size = 0;
    m_position = 0;
}

void DiskFile::Write(const void* bytes, std::size_t length)
{
    if (length == 0 || !m_stream.is_open())
        return;
    m_stream.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
}

bool DiskFile::Read(void* destination, std::size_t length)
{
    if (length == 0)
        return !Failed();
    if (Failed() || !m_reading) {
        std::memset(destination, 0, length);
        SetFailed();
        return false;
    }
    m_stream.read(static_cast<char*>(destination), static_cast<std::streamsize>(length));
    std::streamsize got = m_stream.gcount();
    if (got > 0)
        m_position += static_cast<std::uint64_t>(got);
    if (static_cast<std::size_t>(got) < length) {
        std::memset(static_cast<char*>(destination) + got, 0, length - static_cast<std::size_t>(got));
        SetFailed();
        return false;
    }
    return true;
}

std::uint64_t DiskFile::GetRemaining() const
{
    if (!m_reading || Failed() || m_position >= m_size)
        return 0;
    return m_size - m_position;
}

bool DiskFile::Failed() const { return !m_stream.is_open() || !m_stream.good() || File::Failed(); }

} // namespace Core
