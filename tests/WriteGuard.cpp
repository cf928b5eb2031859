/*
 * Checks that a test program writes only inside a temporary folder of its own. Start runs when the
 * program loads, before its static objects: it makes that folder, points TMPDIR and TEST_TMPDIR at
 * it, and records the Resources tree, the names and times of the executable's folder and whether
 * Saves exists in the working folder. Finish, run at exit or by ProgramCopy, compares those
 * records with the disk, removes the folder and prints what differs to stderr. It acts once, and
 * only in the process that ran Start.
 */
#include "WriteGuard.h"

#include "ExecutablePath.h"
#include "FolderEntries.h"
#include "ProgramCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Every name below a folder with what the disk says of it; a file written
// and put back, or a name made and removed again, changes the times.
typedef std::map<std::string, std::string> Listing;

// Both times carry nanoseconds, so a file rewritten with the same bytes within the same second
// still gives a different text.
std::string Describe(const struct stat& s)
{
    char text[160];
    std::snprintf(text, sizeof text, "mode %o, %lld bytes, modified %lld.%09ld, changed %lld.%09ld",
                  static_cast<unsigned>(s.st_mode), static_cast<long long>(s.st_size),
                  static_cast<long long>(s.st_mtim.tv_sec), s.st_mtim.tv_nsec,
                  static_cast<long long>(s.st_ctim.tv_sec), s.st_ctim.tv_nsec);
    return text;
}

// lstat describes a symbolic link itself, not its target.
std::string Describe(const std::string& path)
{
    struct stat s;
    return lstat(path.c_str(), &s) == 0 ? Describe(s) : std::string("missing");
}

// Keys are paths relative to root, the root itself under ""; because lstat is used, a link to a
// folder is listed but not entered.
void List(const std::string& root, const std::string& relative, Listing& listing)
{
    const std::string path = relative.empty() ? root : root + "/" + relative;
    struct stat s;
    if (lstat(path.c_str(), &s) != 0)
        return;
    listing[relative] = Describe(s);
    if (S_ISDIR(s.st_mode))
        for (const std::string& name : FolderEntries(path))
            List(root, relative.empty() ? name : relative + "/" + name, listing);
}

// set_difference needs sorted input, which FolderEntries gives: before {a, b} and after {a, b, c}
// yield {c}.
std::vector<std::string> Added(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    return added;
}

// A child that gtest starts for a death test ends without running exit
// handlers; it keeps to its parent's folder.
bool IsDeathTestChild()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find("--gtest_internal_run_death_test") != std::string::npos;
}

struct Guard {
    // Finish compares this with getpid, so a forked child that exits reports nothing.
    pid_t owner = 0;
    bool finished = false;
    std::string folder;
    // Both empty in a copy made by ProgramCopy, whose folder is the test's.
    std::string resources;
    std::string executableFolder;
    Listing resourcesBefore;
    // The folder's own times change with every name made or removed in it.
    std::string executableFolderBefore;
    std::vector<std::string> besideExecutable;
    std::string savesInWorkingFolder;
    bool savesWereThere = false;
};

// Kept on the heap and never freed, so it is still there when the exit handler runs after static
// objects are destroyed.
Guard* g_guard = nullptr;

// A report turns the program's exit status into 1.
void FinishAtExit()
{
    if (!WriteGuard::Finish())
        _exit(1);
}

// Before the program's own static objects, some of which write files.
__attribute__((constructor(101))) void Start()
{
    if (IsDeathTestChild())
        return;
    Guard* guard = new Guard;
    guard->owner = getpid();
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/quill_test_XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    guard->folder = pattern;
    // Everything that makes temporary files from here on, this program and the processes it
    // starts, makes them inside this folder.
    setenv("TMPDIR", guard->folder.c_str(), 1);
    setenv("TEST_TMPDIR", guard->folder.c_str(), 1);
    // In a copy only the temporary folder and Saves are checked, since the copy's folder belongs
    // to the test.
    if (!ProgramCopy::RunsAsCopy()) {
        guard->executableFolder = ExecutableFolder();
        guard->resources = guard->executableFolder + "/Resources";
        List(guard->resources, "", guard->resourcesBefore);
        guard->executableFolderBefore = Describe(guard->executableFolder);
        guard->besideExecutable = FolderEntries(guard->executableFolder);
    }
    char working[PATH_MAX];
    if (getcwd(working, sizeof working) != nullptr) {
        guard->savesInWorkingFolder = std::string(working) + "/Saves";
        // Only a Saves folder that was absent at start and present at the end is reported.
        guard->savesWereThere = access(guard->savesInWorkingFolder.c_str(), F_OK) == 0;
    }
    g_guard = guard;
    // Registered before the static objects are built, so it runs after they are destroyed and sees
    // what their destructors write.
    std::atexit(&FinishAtExit);
}

} // namespace

bool WriteGuard::Finish(bool countLeftovers)
{
    Guard* guard = g_guard;
    if (guard == nullptr || guard->owner != getpid() || guard->finished)
        return true;
    guard->finished = true;
    std::vector<std::string> found;
    // Each name still there means something the tests made in the temporary folder was not
    // removed.
    if (countLeftovers)
        for (const std::string& name : FolderEntries(guard->folder))
            found.push_back("left in its temporary folder: " + name);
    std::error_code ignored;
    std::filesystem::remove_all(guard->folder, ignored);

    if (!guard->resources.empty()) {
        Listing after;
        List(guard->resources, "", after);
        auto name = [](const std::string& relative) { return "Resources" + (relative.empty() ? "" : "/" + relative); };
        // Every recorded name must still exist with the same mode, size and times; added names are
        // found by the loop after.
        for (const auto& entry : guard->resourcesBefore) {
            const auto now = after.find(entry.first);
            if (now == after.end())
                found.push_back(name(entry.first) + " was removed");
            else if (now->second != entry.second)
                found.push_back(name(entry.first) + " changed (" + entry.second + "; now " + now->second + ")");
        }
        for (const auto& entry : after)
            if (guard->resourcesBefore.count(entry.first) == 0)
                found.push_back(name(entry.first) + " was added");
        for (const std::string& added : Added(guard->besideExecutable, FolderEntries(guard->executableFolder)))
            found.push_back("new beside the executable: " + added);
        const std::string folderNow = Describe(guard->executableFolder);
        // Catches a name made and removed beside the executable, which leaves the list of names
        // the same.
        if (folderNow != guard->executableFolderBefore)
            found.push_back("a name was made or removed beside the executable (" + guard->executableFolderBefore +
                            "; now " + folderNow + ")");
    }
    if (!guard->savesInWorkingFolder.empty() && !guard->savesWereThere &&
        access(guard->savesInWorkingFolder.c_str(), F_OK) == 0)
        found.push_back("new in the working folder: " + guard->savesInWorkingFolder);

    if (found.empty())
        return true;
    std::fprintf(stderr, "This test program wrote outside its own temporary folder:\n");
    for (const std::string& line : found)
        std::fprintf(stderr, "  %s\n", line.c_str());
    std::fflush(stderr);
    return false;
}
