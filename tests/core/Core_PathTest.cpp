/*
 * Checks how engine paths with backslashes become native paths and which names count as plain. The
 * fixture builds a real folder tree with mixed-case names, so ToNativePath's case matching is
 * tested against actual directory entries rather than strings alone. The relative-path test
 * changes the working directory and restores it before any expectation runs. Tables drive
 * IsPlainName and IsPlainRelativePath, and each failing case prints its input.
 */
#include "core/Core_Path.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class PathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/Resources/Fonts/DefaultFont' '" + m_dir + "/Saves'").c_str()), 0);
        std::ofstream(m_dir + "/Resources/Fonts/DefaultFont/DefaultFont.png") << "x";
        std::ofstream(m_dir + "/Saves/savefile.sav") << "x";
    }
    // m_folder is declared before m_dir, and members initialise in declaration order, so Path() is
    // read from a folder that already exists.
    const TempFolder m_folder{"core_path"};
    const std::string m_dir = m_folder.Path();
};

TEST_F(PathTest, ConvertsSeparatorsAndMatchesCaseWhenNeeded)
{
    struct Case {
        std::string enginePath;
        std::string native;
    };
    const std::string d = m_dir;
    // Each row pairs an engine path with its native result: separators turn into slashes and each
    // component takes the spelling found on disk, so "\SAVES\SaveFile.Sav" gives
    // "/Saves/savefile.sav".
    const Case cases[] = {
        {d + "\\Resources\\Fonts\\DefaultFont\\DefaultFont.png", d + "/Resources/Fonts/DefaultFont/DefaultFont.png"},
        {d + "\\resources\\FONTS\\defaultfont\\DEFAULTFONT.PNG", d + "/Resources/Fonts/DefaultFont/DefaultFont.png"},
        {d + "\\SAVES\\SaveFile.Sav", d + "/Saves/savefile.sav"},
        // Components that match nothing stay as given, below the part found.
        {d + "\\saves\\New Slot.sav", d + "/Saves/New Slot.sav"},
        {d + "\\Missing\\saves\\x", d + "/Missing/saves/x"},
        {d + "\\Resources\\", d + "/Resources/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core::ToNativePath(c.enginePath), c.native) << c.enginePath;
}

TEST_F(PathTest, RelativePathsResolveFromTheWorkingDirectory)
{
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    const std::string dotted = Core::ToNativePath(".\\saves\\SAVEFILE.sav");
    const std::string bare = Core::ToNativePath("resources\\fonts");
    // The results are kept and compared only after returning to the previous directory, so later
    // tests run from where they started.
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(dotted, "./Saves/savefile.sav");
    EXPECT_EQ(bare, "Resources/Fonts");
}

} // namespace

TEST(PlainName, OnlyOneComponentWithoutParent)
{
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"ai.lua", true},          {"my save.sav", true},   {"..lua", true},        {"", false},
        {".", false},              {"..", false},           {"../ai.lua", false},   {"..\\ai.lua", false},
        {"sub/ai.lua", false},     {"sub\\ai.lua", false},  {"\\abs", false},       {"/abs", false},
        {"C:ai.lua", true},        {"C:", true},            {"ai.lua\\", false},    {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Core::IsPlainName(c.name), c.plain) << c.name;
    // Both slash kinds separate components here. An empty component makes the path not plain, as
    // in "Skins//x" or a leading or trailing separator, and so does a "." or ".." component.
    const struct {
        const char* path;
        bool plain;
    } paths[] = {
        {"Skins\\Gray\\Gray", true}, {"Fonts/A/A", true},     {"a.png", true},          {"", false},
        {"Skins\\..\\..\\x", false}, {"Skins//x", false},     {"Skins\\", false},       {"\\Skins", false},
        {"C:\\x", true},              {"Skins\\C:x", true},    {"./x", false},
    };
    for (const auto& c : paths)
        EXPECT_EQ(Core::IsPlainRelativePath(c.path), c.plain) << c.path;
}
