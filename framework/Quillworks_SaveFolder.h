#ifndef QUILL_QUILLWORKS_SAVEFOLDER_H
#define QUILL_QUILLWORKS_SAVEFOLDER_H

#include "core/Core_String.h"

#include <functional>
#include <vector>

namespace Core {
class File;
}

namespace Quillworks {

// The folder "Saves" below a directory, where the engine keeps saved games
// and replays. The folder is never created: without it nothing is written.
// Files are named by plain names that stay inside the folder.
class SaveFolder {
public:
    explicit SaveFolder(const Core::String& directory);

    const Core::String& GetPath() const { return m_path; }

    // The file of a plain name in the folder; empty for any other name.
    Core::String PathOf(const Core::String& name) const;

    // Lets `writer` fill the file of `name`, written whole to a temporary
    // file that then replaces it. False, with any earlier file of that name
    // untouched, when the name is not plain, the folder is missing, the
    // writer failed its file or the disk refused a byte.
    bool Write(const Core::String& name, const std::function<void(Core::File*)>& writer) const;

    // The names of the folder's entries that are neither directories nor
    // system files.
    void List(std::vector<Core::String>& names) const;
    // Listed names not ending in "_gameSaved" or "_replayData" (any case).
    std::vector<Core::String> GetSavedGames() const;
    // Listed names ending in "_replayData" (any case), without that ending.
    std::vector<Core::String> GetReplayFiles() const;

private:
    Core::String m_path;
};

} // namespace Quillworks

#endif
