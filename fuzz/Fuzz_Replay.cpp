// The main() of a fuzz target outside libFuzzer: feeds every file named (or
// found directly inside a folder named) to the target once, so the test
// suite replays the seeds and the damaged files that once broke a reader.
// A file that makes the process grow far beyond any real input fails it.

#include "fuzz/Fuzz_Support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EndsWith(const std::string& s, const char* tail)
{
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Notes and generators may sit beside the damaged files.
bool IsInput(const std::string& name)
{
    return name[0] != '.' && !EndsWith(name, ".md") && !EndsWith(name, ".py") &&
           !EndsWith(name, ".xz");
}

void Collect(const std::string& path, std::vector<std::string>& files)
{
    if (!IsDirectory(path)) {
        files.push_back(path);
        return;
    }
    std::vector<std::string> found;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && IsInput(name) && !IsDirectory(path + "/" + name))
                found.push_back(path + "/" + name);
        }
        closedir(dir);
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

long PeakKilobytes()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
        Collect(argv[i], files);
    const char* limitText = std::getenv("QUILL_FUZZ_REPLAY_MB");
    const long limitKb = (limitText ? std::atol(limitText) : 256) * 1024;

    int failures = 0;
    double slowest = 0.0;
    std::string slowestFile;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            ++failures;
            continue;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const long before = PeakKilobytes();
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long grown = PeakKilobytes() - before;
        if (grown > limitKb) {
            std::fprintf(stderr, "%s: the process grew by %ld MB for a %zu-byte file\n", path.c_str(),
                         grown / 1024, bytes.size());
            ++failures;
        }
        if (seconds > slowest) {
            slowest = seconds;
            slowestFile = path;
        }
    }
    std::printf("%zu files replayed, %d failed", files.size(), failures);
    if (!slowestFile.empty())
        std::printf("; slowest %.3f s: %s", slowest, slowestFile.c_str());
    std::printf("\n");
    return failures == 0 && !files.empty() ? 0 : 1;
}
