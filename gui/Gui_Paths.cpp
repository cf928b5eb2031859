#include "gui/Gui_Paths.h"

#include "pal/PAL_Executable.h"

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

Core::String RelocateResourcePath(const Core::String& saved)
{
    const std::string path(saved.c_str(), saved.size());
    const std::string folder = GetResourcesFolderName().c_str();
    for (std::size_t end = path.size(); end > 0;) {
        const std::size_t at = path.rfind(folder, end - 1);
        if (at == std::string::npos)
            break;
        const std::size_t after = at + folder.size();
        const bool startsSegment = at > 0 && (path[at - 1] == '\\' || path[at - 1] == '/');
        const bool endsSegment = after < path.size() && (path[after] == '\\' || path[after] == '/');
        if (startsSegment && endsSegment)
            return ResourcesDirectory() + path.substr(after).c_str();
        if (at == 0)
            break;
        end = at;
    }
    return saved;
}

} // namespace GUI
