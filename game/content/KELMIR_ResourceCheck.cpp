/*
 * Builds the set of resource files named by the level layers, the level factory's pictures and
 * music, the menu's curves, skins and picture, and the window icon. It then checks each file for
 * presence and structure. Run walks that set in path order, asks Examine for one reason per file,
 * and puts needed problems before optional ones. Undecoded turns pictures that later failed to
 * decode into needed problems. Report prints every problem to stderr and, when a needed one is
 * among them, shows a message box and returns false.
 */
#include "game/content/KELMIR_ResourceCheck.h"

#include "core/Core_Path.h"
#include "core/Core_Pointer.h"
#include "engine/Engine_BitmapFont.h"
#include "framework/Quillworks_CompositeBezierCurve.h"
#include "framework/Quillworks_StaticCollisionReader.h"
#include "game/content/KELMIR_MyLevelFactory.h"
#include "game/content/KELMIR_ContentSpecs.h"
#include "game/screens/KELMIR_MenuDozeroClass.h"
#include "game/screens/KELMIR_mainmenu.h"
#include "gui/Gui_GuiImage.h"
#include "pal/PAL_Directory.h"
#include "pal/PAL_Icon.h"
#include "pal/PAL_MessageBox.h"
#include "renderer/Renderer_ImageDecoding.h"
#include "sound/Sound_FileCheck.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unistd.h>

namespace {

// Picture, Font, Curve, Skin and Icon count as needed in Run; Sound and CollisionText are
// optional.
enum Kind { Picture, Font, Curve, Skin, Icon, Sound, CollisionText };

struct Resource {
    std::string path; // below the game's folder
    Kind kind;
    // Ordering by path alone makes the set drop a later entry with an equal path whatever its
    // kind, and the kind inserted first is kept. STATUS_FONT, named by many texts, is therefore
    // checked once.
    bool operator<(const Resource& other) const { return path < other.path; }
};

std::set<Resource> GameResources()
{
    std::set<Resource> all;
    for (int level = 0; level < MyLevelFactory::LevelCount; ++level) {
        // Three layers are read for each level, index 0 to 2. Each layer also adds a collision
        // text: level 0, index 1 adds \Resources\Layers Collisions\level0_layer1.txt.
        for (int index = 0; index < 3; ++index) {
            const Content::LayerSpec layer = Content::Layer(level, index);
            for (int i = 0; i < layer.textCount; ++i) {
                const std::string font = layer.texts[i].font;
                // A font is one base path, with both folder and file named after it; Examine adds
                // .png and .fbf.
                all.insert({"\\Resources\\Fonts\\" + font + "\\" + font, Font});
            }
            for (int i = 0; i < layer.soundCount; ++i)
                all.insert({std::string("\\Resources\\Sounds\\") + layer.sounds[i].file, Sound});
            for (int i = 0; i < layer.particleCount; ++i)
                all.insert({std::string("\\Resources\\ParticleSystems\\") + layer.particles[i].texture, Picture});
            all.insert({"\\Resources\\Layers Collisions\\level" + std::to_string(level) + "_layer" +
                            std::to_string(index) + ".txt",
                        CollisionText});
        }
        for (const std::string& picture : MyLevelFactory::SpritePictures(level))
            all.insert({picture, Picture});
        if (const char* music = MyLevelFactory::MusicFile(level))
            all.insert({music, Sound});
    }
    for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i)
        all.insert({MenuDozeroClass::CurveFile(i), Curve});
    for (const std::string& skin : mainmenu::SkinNames())
        all.insert({"\\Resources\\Skins\\" + skin + "\\" + skin, Skin});
    all.insert({std::string("\\Resources\\Forms") + mainmenu::PictureFile(), Picture});
    all.insert({ResourceCheck::IconFile(), Icon});
    return all;
}

// "\\Resources\\x" as the player's system writes it: "Resources/x".
std::string Shown(const std::string& enginePath)
{
    // Leading backslashes are dropped, then every other one becomes '/', so \Resources\Fonts\X
    // shows as Resources/Fonts/X.
    std::string shown = enginePath.substr(enginePath.find_first_not_of('\\'));
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

bool Readable(const std::string& enginePath)
{
    // access() with R_OK only tests read permission on the native path; the content is judged by
    // the callers.
    return access(Core::ToNativePath(enginePath).c_str(), R_OK) == 0;
}

// Header and structure, not pixels: decoding every picture here would
// double the start-up.
bool IsPicture(const std::string& enginePath)
{
    return Renderer::CheckImageFile(enginePath.c_str());
}

// What is wrong with one resource; empty when nothing is.
std::string Examine(const std::string& directory, const Resource& resource)
{
    // The engine paths begin with a backslash, so directory is joined with no separator added.
    const std::string full = directory + resource.path;
    switch (resource.kind) {
    case Picture:
        if (!Readable(full))
            return "missing or unreadable";
        return IsPicture(full) ? "" : "damaged or cut short, or not a picture that can be read";
    case Font: {
        // A font needs both files. The .png is checked for structure, then the font is loaded and
        // a cell size above 0 is taken as readable metrics.
        if (!Readable(full + ".png") || !Readable(full + ".fbf"))
            return "missing or unreadable (.png and .fbf)";
        if (!IsPicture(full + ".png"))
            return "its .png is damaged or cut short, or not a picture that can be read";
        Core::Pointer<Engine::BitmapFont> font(new Engine::BitmapFont(Core::String(full.c_str())));
        return font->GetCellSize() > 0 ? "" : "its .fbf metrics are damaged";
    }
    case Curve: {
        if (!Readable(full))
            return "missing or unreadable";
        Core::Pointer<Quillworks::CompositeBezierCurve> curve(
            new Quillworks::CompositeBezierCurve(Core::String(full.c_str())));
        return curve->IsEmpty() ? "damaged (no curve segment read)" : "";
    }
    case Skin: {
        if (!Readable(full + ".gui") || !Readable(full + ".png"))
            return "missing or unreadable (.gui and .png)";
        std::vector<GUI::SkinElement> elements;
        // The .gui table must parse into elements before the .png is checked, so a bad table is
        // reported even when the picture is fine.
        if (!GUI::ReadSkinElements(Core::String((full + ".gui").c_str()), elements))
            return "its .gui table is damaged or cut short";
        return IsPicture(full + ".png") ? "" : "its .png is damaged or cut short, or not a picture that can be read";
    }
    case Icon:
        if (!Readable(full))
            return "missing or unreadable";
        // Icons are small: decoding the one the window takes costs little.
        return PAL::CheckIconFile(Core::ToNativePath(full), PAL::kWindowIconSize)
                   ? ""
                   : "damaged or cut short, or not an icon that can be read";
    case Sound:
        if (!Readable(full))
            return "missing or unreadable";
        return Sound::CanOpenSoundFile(Core::String(full.c_str())) ? "" : "cut short, or not a sound that can be played";
    case CollisionText: {
        if (!Readable(full))
            return "missing or unreadable";
        std::vector<Quillworks::StaticCollisionReader::Segment> segments;
        std::vector<Quillworks::StaticCollisionReader::Circle> circles;
        return Quillworks::StaticCollisionReader::Read(Core::String(full.c_str()), segments, circles)
                   ? ""
                   : "damaged (read up to the damage)";
    }
    }
    // This is reached only for a kind outside the switch's cases, which counts as no problem.
    return "";
}

} // namespace

std::vector<ResourceCheck::Problem> ResourceCheck::Run(const std::string& directory)
{
    std::vector<Problem> problems;
    // Without a Resources folder nothing else is examined: the single needed problem is returned
    // at once.
    if (!PAL::IsDirectory((directory + "\\Resources").c_str())) {
        problems.push_back({"\\Resources", "the folder is missing", true});
        return problems;
    }
    std::vector<Problem> optional;
    for (const Resource& resource : GameResources()) {
        const std::string reason = Examine(directory, resource);
        if (reason.empty())
            continue;
        const bool needed = resource.kind == Picture || resource.kind == Font || resource.kind == Curve ||
                            resource.kind == Skin || resource.kind == Icon;
        (needed ? problems : optional).push_back({resource.path, reason, needed});
    }
    // Optional problems are held apart so that they follow every needed one, each group keeping
    // the set's path order.
    problems.insert(problems.end(), optional.begin(), optional.end());
    return problems;
}

std::vector<ResourceCheck::Problem> ResourceCheck::Undecoded(const std::string& directory,
                                                             const std::vector<std::string>& files)
{
    std::vector<Problem> problems;
    for (const std::string& file : files) {
        // The directory counts as a prefix only when a separator follows it, so D:\Game2\x is not
        // shortened against D:\Game. A file that is not below the directory keeps its full path.
        const bool below = file.size() > directory.size() && file.compare(0, directory.size(), directory) == 0 &&
                           (file[directory.size()] == '\\' || file[directory.size()] == '/');
        problems.push_back({below ? file.substr(directory.size()) : file,
                            Readable(file) ? "damaged: it does not decode" : "missing or unreadable", true});
    }
    return problems;
}

bool ResourceCheck::Report(const std::vector<Problem>& problems, When when)
{
    std::string listed;
    int needed = 0;
    for (const Problem& p : problems) {
        std::fprintf(stderr, "KELMIR: %s: %s%s\n", Shown(p.path).c_str(), p.reason.c_str(),
                     p.needed ? "" : "; going on without it");
        if (!p.needed)
            continue;
        // A box of reasonable size: the rest is on stderr.
        if (++needed <= 8)
            listed += "\n" + Shown(p.path) + ": " + p.reason;
    }
    // Optional problems alone still let the game start or go on.
    if (needed == 0)
        return true;
    if (needed > 8)
        listed += "\n... and " + std::to_string(needed - 8) + " more";
    const std::string text = std::string(when == AtStart ? "The game cannot start" : "The game cannot go on") +
                             ": files it needs beside the program are missing or damaged." + listed;
    PAL::ShowMessageBox("KELMIR", text.c_str(), PAL::MESSAGEBOX_ICON_ERROR, PAL::MESSAGEBOX_OK);
    return false;
}
