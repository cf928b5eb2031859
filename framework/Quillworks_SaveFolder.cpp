#include "framework/Quillworks_SaveFolder.h"

#include "core/Core_MemoryFile.h"
#include "core/Core_Path.h"
#include "pal/PAL_Directory.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace Quillworks {

namespace {

std::string Upper(const Core::String& text)
{
    std::string upper(text.data(), text.size());
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Writes every byte and makes sure the disk took them before the file is
// closed; removes the file on any failure.
bool WriteWhole(const std::string& path, int descriptor, const Core::ByteBuffer& bytes)
{
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.GetSize()) {
        const ssize_t n = ::write(descriptor, bytes.GetData() + done, bytes.GetSize() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            ok = false;
    }
    ok = ok && ::fsync(descriptor) == 0;
    ok = ::close(descriptor) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

} // namespace

SaveFolder::SaveFolder(const Core::String& directory) : m_path(directory + "\\Saves") {}

Core::String SaveFolder::PathOf(const Core::String& name) const
{
    if (!Core::IsPlainName(name))
        return Core::String();
    return m_path + "\\" + name;
}

bool SaveFolder::Write(const Core::String& name, const std::function<void(Core::File*)>& writer) const
{
    const Core::String target = PathOf(name);
    if (target.empty() || !PAL::IsDirectory(m_path.c_str()))
        return false;

    // The whole file is made in memory first, so a writer that fails leaves
    // nothing on disk.
    Core::MemoryFile contents;
    writer(&contents);
    if (contents.Failed())
        return false;

    std::string temporary = Core::ToNativePath(m_path.ToStdString()) + "/.saving.XXXXXX";
    const int descriptor = ::mkstemp(&temporary[0]);
    if (descriptor < 0)
        return false;
    if (!WriteWhole(temporary, descriptor, contents.GetBuffer()))
        return false;
    // Replacing is one step: readers see the old file or the new one.
    if (std::rename(temporary.c_str(), Core::ToNativePath(target.ToStdString()).c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void SaveFolder::List(std::vector<Core::String>& names) const
{
    std::vector<Core::String> entries;
    PAL::ListDirectory(m_path.c_str(), entries);
    for (const Core::String& entry : entries) {
        const Core::String full = m_path + "\\" + entry;
        if (!PAL::IsDirectory(full.c_str()) && !PAL::IsSystemFile(full.c_str()))
            names.push_back(entry);
    }
}

std::vector<Core::String> SaveFolder::GetSavedGames() const
{
    std::vector<Core::String> listed;
    List(listed);
    std::vector<Core::String> games;
    for (const Core::String& name : listed) {
        const std::string upper = Upper(name);
        if (!EndsWith(upper, "_GAMESAVED") && !EndsWith(upper, "_REPLAYDATA"))
            games.push_back(name);
    }
    return games;
}

std::vector<Core::String> SaveFolder::GetReplayFiles() const
{
    std::vector<Core::String> listed;
    List(listed);
    std::vector<Core::String> replays;
    for (const Core::String& name : listed) {
        const std::string upper = Upper(name);
        if (EndsWith(upper, "_REPLAYDATA"))
            replays.push_back(Core::String(name.data(), upper.rfind("_REPLAYDATA")));
    }
    return replays;
}

} // namespace Quillworks
