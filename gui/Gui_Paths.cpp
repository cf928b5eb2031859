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

} // namespace GUI
