/*
 * Keeps save files in the Saves folder beneath a given directory. Names are checked by IsPlainName
 * before they are joined to the folder. Writes build the whole file in memory and hand it to
 * PAL::ReplaceFile. Listings first remove stale temporaries, then sort the folder's regular
 * entries into saved games and replays by a suffix compared in any case.
 */
#include "framework/Quillworks_SaveFolder.h"

#include "core/Core_MemoryFile.h"
#include "core/Core_Path.h"
#include "pal/PAL_Directory.h"
#include "pal/PAL_SafeFile.h"

#include <cctype>
#include <string>

namespace Quillworks {

namespace {

std::string Upper(const Core::String& text)
{
    // Each byte goes through unsigned char, because toupper on a negative char is undefined.
    std::string upper(text.data(), text.size());
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size check keeps text.size() - suffix.size() from wrapping below zero.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

SaveFolder::SaveFolder(const Core::String& directory) : m_path(directory + "\\Saves") {}

Core::String SaveFolder::PathOf(const Core::String& name) const
{
    // Any name IsPlainName rejects yields an empty path, which Write treats as refusal.
    if (!Core::IsPlainName(name))
        return Core::String();
    return m_path + "\\" + name;
}

bool SaveFolder::Write(const Core::String& name, const std::function<void(Core::File*)>& writer) const
{
    const Core::String target = PathOf(name);
    // The folder is only checked, never created.
    if (target.empty() || !PAL::IsDirectory(m_path.c_str()))
        return false;

    // The whole file is made in memory first, so a writer that fails leaves
    // nothing on disk.
    Core::MemoryFile contents;
    writer(&contents);
    // A failed memory file stops the write before ReplaceFile is reached.
    if (contents.Failed())
        return false;

    const Core::ByteBuffer& bytes = contents.GetBuffer();
    return PAL::ReplaceFile(Core::ToNativePath(target.ToStdString()), bytes.GetData(), bytes.GetSize());
}

void SaveFolder::List(std::vector<Core::String>& names) const
{
    // Files of writes that never finished are not saved games.
    PAL::RemoveStaleTemporaries(Core::ToNativePath(m_path.ToStdString()));
    std::vector<Core::String> entries;
    PAL::ListDirectory(m_path.c_str(), entries);
    for (const Core::String& entry : entries) {
        const Core::String full = m_path + "\\" + entry;
        // Each entry is tested by its full path, because the listing gives bare names.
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
        // Files ending in "_gameSaved" are left out along with replays; every other listed file
        // counts as a saved game.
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
