#pragma once
#include "core/Core_String.h"

namespace GUI {

// Where the GUI finds its files: fixed folders under the Resources folder
// beside the executable. Engine paths with backslashes; nothing is cached.
Core::String GetResourcesFolderName();
Core::String GetSkinsDirectory();
Core::String GetOverlaysDirectory();
Core::String GetFontsDirectory();
Core::String GetFormsDirectory();
Core::String GetCursorsDirectory();

// Skins and fonts live in a folder of their own, named like their files:
// <skins>\<name>\<name> (the caller adds the extension).
Core::String GetSkinPath(const Core::String& name);
Core::String GetFontPath(const Core::String& name);
// Loose pictures in the skins, overlays and cursors folders.
Core::String GetSkinFilePath(const Core::String& name);
Core::String GetOverlayPath(const Core::String& name);
Core::String GetCursorPath(const Core::String& name);

// A path read from a saved GUI: saves hold full paths, and a save travels
// with the program, so a path into the skins, fonts, forms or cursors of
// some Resources folder (either separator) is moved onto this program's.
// Any other path, and one that climbs out of that folder, comes back empty.
Core::String RelocateResourcePath(const Core::String& saved);

} // namespace GUI
