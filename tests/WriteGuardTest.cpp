// The write guard, run in copies of this program, each of which plants one
// fault: the copy ends with 1 and names what the guard found, and the copy
// that plants nothing ends with 0.
#include "ExecutablePath.h"
#include "ProgramCopy.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string Sounds()
{
    return ExecutableFolder() + "/Resources/Sounds/";
}

const struct Plant {
    const char* name;
    std::function<void()> plant;
    const char* named; // what the guard says; null: the copy ends cleanly
} kPlants[] = {
    {"nothing", [] {}, nullptr},
    {"a file left in the temporary folder", [] { std::ofstream(::testing::TempDir() + "fw_1_left.curve") << "x"; },
     "left in its temporary folder: fw_1_left.curve"},
    {"a file added to the Resources", [] { std::ofstream(Sounds() + "night rain.wav") << "x"; },
     "Resources/Sounds/night rain.wav was added"},
    {"a file added to the Resources and removed",
     [] {
         std::ofstream(Sounds() + "night rain.wav") << "x";
         std::remove((Sounds() + "night rain.wav").c_str());
     },
     "Resources/Sounds changed"},
    {"a resource written again alike",
     [] {
         std::ifstream in(Sounds() + "martbombsound.wav", std::ios::binary);
         const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         in.close();
         std::ofstream(Sounds() + "martbombsound.wav", std::ios::binary | std::ios::trunc) << bytes;
     },
     "Resources/Sounds/martbombsound.wav changed"},
    {"a file beside the executable", [] { std::ofstream(ExecutableFolder() + "/DisplayModes.txt") << "x"; },
     "new beside the executable: DisplayModes.txt"},
    {"a file made and removed beside the executable",
     [] {
         std::ofstream(ExecutableFolder() + "/DisplayModes.txt") << "x";
         std::remove((ExecutableFolder() + "/DisplayModes.txt").c_str());
     },
     "a name was made or removed beside the executable"},
    {"the game's Saves folder in the working folder", [] { mkdir("Saves", 0755); }, "new in the working folder: "},
};

// In a copy started below, the plant happens while the program starts.
const char kPlantSetting[] = "QUILL_PLANTED_FAULT";
const bool g_planted = [] {
    const char* wanted = std::getenv(kPlantSetting);
    for (const Plant& p : kPlants)
        if (wanted != nullptr && std::string(wanted) == p.name)
            p.plant();
    return wanted != nullptr;
}();

TEST(WriteGuard, EndsTheProgramNamingEachPlantedFault)
{
    ASSERT_FALSE(g_planted);
    for (const Plant& p : kPlants) {
        SCOPED_TRACE(p.name);
        // A copy of its own for each plant: the plants change its Resources.
        const ProgramCopy copy({"Sounds"});
        const TempFolder working("guard_working");
        const std::string errorFile = working.File("stderr");
        const int status = copy.Run({"--gtest_filter=-*"}, {std::string(kPlantSetting) + "=" + p.name}, working.Path(),
                                    errorFile);
        std::ifstream in(errorFile);
        std::stringstream said;
        said << in.rdbuf();
        ASSERT_TRUE(WIFEXITED(status)) << said.str();
        EXPECT_EQ(WEXITSTATUS(status), p.named ? 1 : 0) << said.str();
        if (p.named) {
            EXPECT_NE(said.str().find(p.named), std::string::npos) << said.str();
        }
    }
}

} // namespace
