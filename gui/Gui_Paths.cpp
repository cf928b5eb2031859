#include "gui/Gui_Paths.h"

#include "core/Core_Path.h"
#include "pal/PAL_Executable.h"

#include <cstring>
#include <string>
#include <string_view>

namespace GUI {

Core::String GetResourcesFolderName() { return "Resources"; }

static Core::String ResourcesDirectory()
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\" + GetResourcesFolderName();
}

Core::String GetSkinsDirectory() { return ResourcesDirectory() + "\\Skins"; }
Core::String GetOverlaysDirectory() { return GetSkinsDirectory() + "\\Overlays"; }
Core::String GetFontsDirectory() { return ResourcesDirectory() + "\\Fonts"; }
Core::String GetFormsDirectory() { return ResourcesDirectory() + "\\Forms"; }
Core::String GetCursorsDirectory() { return ResourcesDirectory() + "\\Cursors"; }

Core::String GetSkinPath(const Core::String& name) { return GetSkinsDirectory() + "\\" + name + "\\" + name; }
Core::String GetFontPath(const Core::String& name) { return GetFontsDirectory() + "\\" + name + "\\" + name; }
Core::String GetSkinFilePath(const Core::String& name) { return GetSkinsDirectory() + "\\" + name; }
Core::String GetOverlayPath(const Core::String& name) { return GetOverlaysDirectory() + "\\" + name; }
Core::String GetCursorPath(const Core::String& name) { return GetCursorsDirectory() + "\\" + name; }

// Finds the last Resources folder of the saved path that leads to one of the
// GUI's own folders and puts this program's Resources folder in its place.
Core::String RelocateResourcePath(const Core::String& saved)
{
    const std::string path(saved.c_str(), saved.size());
    const std::string folder = GetResourcesFolderName().c_str();
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    // Only a Resources folder followed by one of the GUI's own folders, so
    // that a file or skin that happens to be called so is not taken for it.
    auto leadsToGuiFolder = [&path, &isSeparator](std::size_t from) {
        for (const char* sub : {"Skins", "Fonts", "Forms", "Cursors"}) {
            const std::size_t length = std::strlen(sub);
            if (path.compare(from + 1, length, sub) == 0 && from + 1 + length < path.size() &&
                isSeparator(path[from + 1 + length]))
                return true;
        }
        return false;
    };
    for (std::size_t end = path.size(); end > 0;) {
        const std::size_t at = path.rfind(folder, end - 1);
        if (at == std::string::npos || at == 0)
            break;
        const std::size_t after = at + folder.size();
        if (isSeparator(path[at - 1]) && after < path.size() && isSeparator(path[after]) && leadsToGuiFolder(after)) {
            // Below that folder only plain names, so the path stays in it.
            if (!Core::IsPlainRelativePath(std::string_view(path).substr(after + 1)))
                return Core::String();
            // A path into this program's own folder stays as it was written.
            const std::string here = PAL::GetExecutableDirectory();
            if (at == here.size() + 1 && path.compare(0, here.size(), here) == 0)
                return saved;
            return ResourcesDirectory() + path.substr(after).c_str();
        }
        end = at;
    }
    return Core::String();
}

} // namespace GUI
