// The game's own floors: its folders by kind stand in one order, and a file
// includes only its own folder and the folders below it. What a higher kind
// is asked by a lower one goes through the small interfaces of the spine.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUILL_SOURCE_DIR;

// Lowest first. The spine is the files directly in game/; content holds the
// level factory, its content rows and the game object that owns them.
const char* const kFloors[] = {"", "sound", "shots", "enemies", "bosses", "bombs",
                               "screens", "players", "level", "content"};

// Floor of a path under game/ (relative to the root), or -1 for a folder
// the table does not know.
int FloorOf(const std::string& path)
{
    const std::string rest = path.substr(5);  // after "game/"
    const std::size_t slash = rest.find('/');
    const std::string folder = slash == std::string::npos ? "" : rest.substr(0, slash);
    for (int i = 0; i < int(std::size(kFloors)); ++i)
        if (folder == kFloors[i])
            return i;
    return -1;
}

bool InGame(const std::string& path)
{
    return path.rfind("game/", 0) == 0;
}

struct Include {
    std::string from;
    std::string to;
};

// The quoted includes of every game file.
std::vector<Include> ReadGameIncludes()
{
    std::vector<Include> includes;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        const std::string from = fs::relative(entry.path(), kRoot).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t hash = line.find_first_not_of(" \t");
            if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0)
                continue;
            const std::size_t open = line.find('"');
            const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos)
                includes.push_back({from, line.substr(open + 1, close - open - 1)});
        }
    }
    return includes;
}

// One line per include that runs up a floor or leaves the table.
std::vector<std::string> UpwardIncludes(const std::vector<Include>& includes)
{
    std::vector<std::string> faults;
    for (const Include& include : includes) {
        if (!InGame(include.from) || !InGame(include.to))
            continue;
        const int from = FloorOf(include.from);
        const int to = FloorOf(include.to);
        if (from < 0 || to < 0)
            faults.push_back(include.from + " or " + include.to + ": folder not in the floors table");
        else if (to > from)
            faults.push_back(include.from + " (" + kFloors[from] + ") includes " + include.to + " (" +
                             kFloors[to] + ")");
    }
    return faults;
}

TEST(GameFloors, NoIncludeRunsUpAKindFolder)
{
    const std::vector<Include> includes = ReadGameIncludes();
    ASSERT_GT(includes.size(), 100u) << "game sources not found at " << kRoot;
    for (const std::string& fault : UpwardIncludes(includes))
        ADD_FAILURE() << fault;
}

TEST(GameFloors, TheCheckSeesAnUpwardIncludeAndAnUnknownFolder)
{
    const struct {
        Include include;
        bool fault;
    } cases[] = {
        {{"game/players/KELMIR_A.cpp", "game/enemies/KELMIR_B.h"}, false},
        {{"game/players/KELMIR_A.cpp", "game/players/KELMIR_B.h"}, false},
        {{"game/shots/KELMIR_A.cpp", "game/KELMIR_B.h"}, false},
        {{"game/shots/KELMIR_A.cpp", "framework/Quillworks_Sprite.h"}, false},
        {{"game/enemies/KELMIR_A.cpp", "game/players/KELMIR_B.h"}, true},
        {{"game/KELMIR_A.cpp", "game/level/KELMIR_B.h"}, true},
        {{"game/sound/KELMIR_A.cpp", "game/bombs/KELMIR_B.h"}, true},
        {{"game/attic/KELMIR_A.cpp", "game/KELMIR_B.h"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpwardIncludes({c.include}).size(), c.fault ? 1u : 0u) << c.include.from << " -> " << c.include.to;
}

// The whole game and its record behind one global were cut into narrow
// services (the record, the save file, level changes); none of the old
// names may come back, in its header or in another.
const char* const kRemovedHeaders[] = {"game/KELMIR_GameServices.h"};
const char* const kRemovedNames[] = {"GameServices", "GetGameServices"};

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The removed names that a text uses as whole words.
std::vector<std::string> RemovedNamesIn(const std::string& text)
{
    std::vector<std::string> found;
    for (const char* name : kRemovedNames) {
        const std::string word = name;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool before = at > 0 && IsWordChar(text[at - 1]);
            const bool after = at + word.size() < text.size() && IsWordChar(text[at + word.size()]);
            if (!before && !after) {
                found.push_back(word);
                break;
            }
        }
    }
    return found;
}

TEST(GameFloors, TheWholeGameServiceStaysGone)
{
    for (const char* header : kRemovedHeaders)
        EXPECT_FALSE(fs::exists(kRoot / header)) << header;
    for (const char* folder : {"game", "tests", "bench"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
                entry.path().filename() == "Layout_GameFloorsTest.cpp")
                continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const std::string& name : RemovedNamesIn(text))
                ADD_FAILURE() << fs::relative(entry.path(), kRoot).generic_string() << " uses " << name;
        }
    }
}

TEST(GameFloors, TheRemovedNamesAreFoundAsWholeWords)
{
    const struct {
        const char* text;
        std::size_t found;
    } cases[] = {
        {"#include \"game/KELMIR_GameServices.h\"", 0},  // the header is caught by its absence
        {"class GameServices : public Quillworks::Game {", 1},
        {"GameServices* game = GetGameServices();", 2},
        {"SaveService* saves = Actors::Saves();", 0},
        {"class MyGameServicesTable;", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemovedNamesIn(c.text).size(), c.found) << c.text;
}

} // namespace
