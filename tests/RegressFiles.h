#ifndef QUILL_TESTS_REGRESSFILES_H
#define QUILL_TESTS_REGRESSFILES_H

// Support for the tables of damaged files that once broke a reader: each
// must now be refused (or read) cleanly, within a bounded CPU time and
// without allocations far beyond its size.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUILL_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_TEST_UNDER_ASAN 1
#endif
#endif

namespace RegressFiles {

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// CPU time of this thread: a busy machine slows the wall clock, not this.
inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Lowers the data-segment limit to what the process holds now plus `extra`
// bytes while it lives, so an allocation sized from a header instead of the
// file fails (the engine's operators throw). The sanitizers reserve their
// own shadow memory, so there it does nothing.
class AllocationCeiling {
public:
    explicit AllocationCeiling(std::size_t extra)
    {
#ifndef QUILL_TEST_UNDER_ASAN
        if (getrlimit(RLIMIT_DATA, &m_saved) != 0)
            return;
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(DataBytes() + extra);
        if (m_saved.rlim_cur != RLIM_INFINITY && lowered.rlim_cur > m_saved.rlim_cur)
            return;
        m_active = setrlimit(RLIMIT_DATA, &lowered) == 0;
#else
        (void)extra;
#endif
    }
    ~AllocationCeiling()
    {
        if (m_active)
            setrlimit(RLIMIT_DATA, &m_saved);
    }
    AllocationCeiling(const AllocationCeiling&) = delete;
    AllocationCeiling& operator=(const AllocationCeiling&) = delete;

private:
    static std::size_t DataBytes()
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == "VmData:") {
                std::size_t kilobytes = 0;
                status >> kilobytes;
                return kilobytes * 1024;
            }
        }
        return 0;
    }

    rlimit m_saved{};
    bool m_active = false;
};

struct Case {
    const char* file;
    // Reads the bytes; returns whether the reader accepted them. Either
    // answer is clean as long as it returns.
    std::function<bool(const std::vector<unsigned char>&)> read;
    // The answer the reader must give.
    bool accepted;
};

// Budget for one file: far above a sound reader, far below the old faults.
const double kCpuSecondsPerFile = 3.0;
const std::size_t kAllocationSlack = 64u << 20;

inline void RunCase(const std::string& directory, const Case& c)
{
    SCOPED_TRACE(c.file);
    // An empty file is a case of its own; a missing one is a fault.
    ASSERT_TRUE(std::ifstream(directory + "/" + c.file).good()) << "missing test file";
    const std::vector<unsigned char> bytes = ReadBytes(directory + "/" + c.file);
    const double start = ThreadCpuSeconds();
    bool accepted = false;
    {
        AllocationCeiling ceiling(kAllocationSlack + bytes.size() * 64);
        try {
            accepted = c.read(bytes);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "allocated far beyond the file's size";
            return;
        }
    }
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_LT(ThreadCpuSeconds() - start, kCpuSecondsPerFile);
}

} // namespace RegressFiles

#endif
