/*
 * Saved files are written by creating a new temporary beside the target, locking it, renaming it
 * into the ".saving." namespace, writing and flushing it, renaming it over the target and then
 * flushing the folder. Each write first sweeps the folder for ".saving." files whose lock can be
 * taken, since only a live writer still holds one. The created hook, a single function shared by
 * all writers, runs between creation and locking so tests can act in that window. Reads open only
 * regular files and stop once the size limit is passed.
 */
#include "pal/PAL_SafeFile.h"

#include "core/Core_RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace PAL {

namespace {

const char kTemporaryPrefix[] = ".saving.";
const char kPendingPrefix[] = ".saving-new.";
const char kTemporaryPattern[] = "XXXXXX";

// Always returns false so callers can end with it directly; the message reads "path: what
// (strerror text)".
bool Fail(std::string* error, const std::string& path, const char* what, int code)
{
    if (error)
        *error = path + ": " + what + " (" + std::strerror(code) + ")";
    return false;
}

// Examples: "saves/a.sav" gives "saves", "/a.sav" gives "/", and "a.sav" gives ".".
std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Short writes are continued and EINTR is retried; a zero-byte write is turned into EIO so callers
// still find a meaningful errno.
bool WriteAll(int descriptor, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(descriptor, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A folder's entry for a renamed file reaches the disk only with the folder.
// File systems that cannot flush a folder say so with EINVAL; nothing more
// can be done there.
int FlushFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    // Zero on success or when the file system rejects the flush with EINVAL; otherwise the errno
    // of the failed call.
    const int result = ::fsync(descriptor) == 0 || errno == EINVAL ? 0 : errno;
    ::close(descriptor);
    return result;
}

// A function-local static, so the hook exists before its first use from any translation unit.
std::function<void()>& CreatedHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void SetTemporaryCreatedHook(std::function<void()> hook) { CreatedHook() = std::move(hook); }

bool ReplaceFile(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    const std::string folder = FolderOf(path);
    RemoveStaleTemporaries(folder);

    // The file is born under a name the sweep of other writers skips, and
    // takes the name the sweep knows only once it is locked: between its
    // creation and its lock, another writer's sweep would find it free.
    std::string pending = folder + "/" + kPendingPrefix + "XXXXXX";
    const int descriptor = ::mkostemp(&pending[0], O_CLOEXEC);
    if (descriptor < 0)
        return Fail(error, path, "cannot create a file beside it", errno);
    if (CreatedHook())
        CreatedHook()();
    // Held until the rename: while it is held, no cleaner takes this file
    // for a dead writer's.
    ::flock(descriptor, LOCK_EX);
    // Keeps the six random characters mkostemp chose, e.g. ".saving-new.a1B2c3" becomes
    // ".saving.a1B2c3"; sizeof counts the terminator, hence the minus one.
    const std::string temporary =
        folder + "/" + kTemporaryPrefix + pending.substr(pending.size() - (sizeof(kTemporaryPattern) - 1));
    // RENAME_NOREPLACE keeps another writer's temporary of the same name from being overwritten;
    // file systems without the flag answer EINVAL, and a plain rename is tried instead.
    int named = ::renameat2(AT_FDCWD, pending.c_str(), AT_FDCWD, temporary.c_str(), RENAME_NOREPLACE);
    if (named != 0 && errno == EINVAL)
        named = ::rename(pending.c_str(), temporary.c_str());
    if (named != 0) {
        const int code = errno;
        ::unlink(pending.c_str());
        ::close(descriptor);
        return Fail(error, path, "cannot create a file beside it", code);
    }

    // Names the first step that failed; later steps are skipped once one fails.
    const char* failed = nullptr;
    if (!WriteAll(descriptor, data, size))
        failed = "cannot write";
    else if (::fsync(descriptor) != 0)
        failed = "cannot flush to the disk";
    else if (::rename(temporary.c_str(), path.c_str()) != 0)
        failed = "cannot replace";
    if (failed) {
        // errno is captured before unlink and close, which could change it.
        const int code = errno;
        ::unlink(temporary.c_str());
        ::close(descriptor);
        return Fail(error, path, failed, code);
    }
    // The rename over the path is already done here, so a flush failure returns false even though
    // the path holds the new data.
    const int flushed = FlushFolder(folder);
    ::close(descriptor);
    if (flushed != 0)
        return Fail(error, path, "written, but its folder cannot be flushed", flushed);
    return true;
}

void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int folderDescriptor = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
        // The pending prefix ".saving-new." differs from ".saving." at its eighth character, so
        // files not yet locked are never swept.
        if (std::strncmp(entry->d_name, kTemporaryPrefix, sizeof(kTemporaryPrefix) - 1) != 0)
            continue;
        // O_NONBLOCK keeps a FIFO from stalling the open and O_NOFOLLOW refuses a symbolic link.
        const int descriptor =
            ::openat(folderDescriptor, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // Only regular files whose exclusive lock is granted at once are unlinked; a locked one
        // belongs to a writer still before its final rename.
        struct stat info;
        // A lock that can be had belongs to no live writer.
        if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderDescriptor, entry->d_name, 0);
        ::close(descriptor);
    }
    ::closedir(dir);
}

bool ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& contents, std::string* error)
{
    bool notRegular = false;
    // A negative descriptor with notRegular set is reported as EINVAL; any other failure reports
    // the open's errno.
    const int descriptor = Core::OpenRegularDescriptor(path, &notRegular);
    if (descriptor < 0)
        return notRegular ? Fail(error, path, "is not a regular file", EINVAL) : Fail(error, path, "cannot open", errno);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(descriptor, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int code = errno;
            ::close(descriptor);
            return Fail(error, path, "cannot read", code);
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The check runs after each 4096-byte chunk, so at most maxSize plus one chunk is ever
        // held.
        if (text.size() > maxSize) {
            ::close(descriptor);
            return Fail(error, path, "is too long", EFBIG);
        }
    }
    ::close(descriptor);
    // Swapped in only on success, so on any failure contents keeps its old value.
    contents.swap(text);
    return true;
}

} // namespace PAL
