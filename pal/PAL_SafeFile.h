#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace PAL {

// Whole-file reads and writes for saved files, on native paths.

// Replaces the file at `path` with `size` bytes: they go to a new temporary
// file ".saving.XXXXXX" in the same folder (made as ".saving-new.XXXXXX",
// which no sweep takes, and renamed once locked), which is flushed to the disk,
// renamed over `path`, and the folder is flushed too, so after a crash the
// path holds the old file or the new one whole. Stale temporary files of
// the folder go first (RemoveStaleTemporaries). On failure the old file is
// untouched, the temporary file is gone, and `error` (when given) says why.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size, std::string* error = nullptr);

// For tests: runs in ReplaceFile as soon as its file exists in the folder,
// before it is locked and written. Empty: nothing runs.
void SetTemporaryCreatedHook(std::function<void()> hook);

// Removes the ".saving.*" files of `folder` that no writer holds any more
// (a writer killed mid-write leaves one). A writer holds a lock on its
// temporary file until it is renamed, so a live write is never disturbed.
void RemoveStaleTemporaries(const std::string& folder);

// Reads the whole of a regular file of at most `maxSize` bytes. Anything
// else at the path (a FIFO, a device, a folder) is refused without waiting
// on it, as is a longer file. False with `error` (when given) saying why.
bool ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& contents,
                     std::string* error = nullptr);

} // namespace PAL
