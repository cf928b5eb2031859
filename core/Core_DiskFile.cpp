/*
 * Implements a File on disk that reads through a raw descriptor and writes through an fstream, one
 * direction per open. Each constructor turns its path into a std::string and calls Open, which
 * first closes whatever was open, so the same object can be opened again. Close also clears the
 * object table and resets size and position. Read keeps its own position against the size taken at
 * open, and GetRemaining uses that for the bounds checks in File's reads.
 */
#include "core/Core_DiskFile.h"

#include "core/Core_Path.h"
#include "core/Core_RegularFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Core {

DiskFile::DiskFile(const char* path, int mode) : m_size(0), m_position(0), m_descriptor(-1), m_reading(false)
{
    Open(path ? std::string(path) : std::string(), mode);
}

DiskFile::DiskFile(const std::string& path, int mode) : m_size(0), m_position(0), m_descriptor(-1), m_reading(false)
{
    Open(path, mode);
}

DiskFile::DiskFile(const String& path, int mode) : m_size(0), m_position(0), m_descriptor(-1), m_reading(false)
{
    Open(path.ToStdString(), mode);
}

DiskFile::~DiskFile() { Close(); }

void DiskFile::Open(const std::string& path, int mode)
{
    Close();
    // Any other mode leaves nothing open, so Failed goes down the writing branch and reports true
    // because the stream is closed.
    if (mode != Reading && mode != Writing)
        return;
    std::string native = ToNativePath(path);
    if (mode == Reading) {
        // Only regular files are read (a FIFO would hold the open).
        m_descriptor = OpenRegularDescriptor(native, nullptr, &m_size);
        m_reading = m_descriptor >= 0;
    } else {
        m_stream.open(native, std::ios::out | std::ios::binary | std::ios::trunc);
    }
}

void DiskFile::Close()
{
    if (m_stream.is_open())
        m_stream.close();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    // Object ids start again from 1 for the next file opened on this object.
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
    char* bytes = static_cast<char*>(destination);
    std::size_t got = 0;
    // Loops because a single read may return fewer bytes than asked, even before the end of the
    // file.
    while (got < length) {
        const ssize_t n = ::read(m_descriptor, bytes + got, length - got);
        // A signal that interrupts the read makes it try again rather than ending it early.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    m_position += got;
    // A short read zero-fills the rest and fails the file: asking for 8 bytes with 3 left gives
    // the 3 bytes, 5 zeros and false.
    if (got < length) {
        std::memset(bytes + got, 0, length - got);
        SetFailed();
        return false;
    }
    return true;
}

std::uint64_t DiskFile::GetRemaining() const
{
    // Guards the subtraction, so a position past the size yields 0 instead of wrapping.
    if (!m_reading || Failed() || m_position >= m_size)
        return 0;
    return m_size - m_position;
}

bool DiskFile::Failed() const
{
    // A reading file is judged by its descriptor and a writing one by its stream state, and both
    // also check File's own failed flag.
    if (m_reading)
        return m_descriptor < 0 || File::Failed();
    return !m_stream.is_open() || !m_stream.good() || File::Failed();
}

} // namespace Core
