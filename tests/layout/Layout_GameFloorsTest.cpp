// The game's own floors: its folders by kind stand in one order, and a file
// includes only its own folder and the folders below it. What a higher kind
// is asked by a lower one goes through the small interfaces of the spine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUILL_SOURCE_DIR;

// Lowest first. The spine is the files directly in game/; content holds the
// level factory, its generated rows and the game object that owns them.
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

} // namespace
