#ifndef QUILL_CORE_DISKFILE_H
#define QUILL_CORE_DISKFILE_H

#include "core/Core_File.h"
#include "core/Core_String.h"

#include <fstream>
#include <string>

namespace Core {

// A File over a binary disk file. The path is an engine path (backslashes)
// and is opened through Core::ToNativePath.
class DiskFile : public File {
public:
    enum Mode { Reading = 0, Writing = 1 };

    // Mode 0 opens a regular file for reading (anything else at the path,
    // a FIFO say, fails at once without waiting on it), mode 1 creates or truncates for writing;
    // any other mode opens nothing. Test Failed() after construction.
    DiskFile(const char* path, int mode);
    DiskFile(const std::string& path, int mode);
    DiskFile(const String& path, int mode);
    ~DiskFile() override;

    void Write(const void* bytes, std::size_t length) override;
    bool Read(void* destination, std::size_t length) override;
    std::uint64_t GetRemaining() const override;
    // True when no file is open or the stream is in any error state.
    bool Failed() const override;

    void Close();

private:
    void Open(const std::string& path, int mode);

    // Writing goes through the stream, reading through the descriptor.
    std::fstream m_stream;
    std::uint64_t m_size;
    std::uint64_t m_position;
    int m_descriptor;
    bool m_reading;
};

} // namespace Core

#endif
