/*
 * Keeps one process-wide texture folder and cuts names read from files down to a plain file name
 * that can be joined to it.
 */
#include "engine/Engine_TextureFolder.h"

#include "core/Core_Path.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so callers in other files never see it before it
// is constructed.
Core::String& Folder()
{
    static Core::String folder;
    return folder;
}
} // namespace

void SetTextureFolder(const Core::String& folder)
{
    Folder() = folder;
}

const Core::String& GetTextureFolder()
{
    return Folder();
}

Core::String SafeBaseName(const Core::String& name)
{
    // Either separator counts: "a\\b/c.png" gives "c.png", which Core::IsPlainName then accepts or
    // clears.
    const std::size_t cut = name.find_last_of("\\/");
    Core::String base = cut == Core::String::npos ? name : Core::String(name.substr(cut + 1));
    if (!Core::IsPlainName(base))
        base.clear();
    return base;
}

} // namespace Engine
