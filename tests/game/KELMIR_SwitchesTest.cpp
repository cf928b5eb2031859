// The game's documented switches reach the engine under its own names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/KELMIR_Switches.h"

namespace {

// Each case clears both variables, sets the ones given, runs PassOnKelmirSwitches and compares
// QUILL_EXIT_AFTER_FRAMES afterwards, with "-" standing for unset.
TEST(Switches, TheGameSwitchesSetTheEngineSettingsUnlessGivenThemselves)
{
    // A game value alone sets the engine value; neither set leaves it unset; an engine value
    // already set wins over the game's.
    const struct {
        const char* game;    // KELMIR_EXIT_AFTER_FRAMES, or unset
        const char* engine;  // QUILL_EXIT_AFTER_FRAMES before, or unset
        const char* after;   // QUILL_EXIT_AFTER_FRAMES after, or unset
    } cases[] = {
        {"60", nullptr, "60"},
        {nullptr, nullptr, nullptr},
        {"60", "5", "5"},
        {nullptr, "5", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game ? c.game : "-") + " " + (c.engine ? c.engine : "-"));
        // Clearing both first keeps one case's variables from leaking into the next.
        unsetenv("KELMIR_EXIT_AFTER_FRAMES");
        unsetenv("QUILL_EXIT_AFTER_FRAMES");
        if (c.game)
            setenv("KELMIR_EXIT_AFTER_FRAMES", c.game, 1);
        if (c.engine)
            setenv("QUILL_EXIT_AFTER_FRAMES", c.engine, 1);
        PassOnKelmirSwitches();
        const char* after = std::getenv("QUILL_EXIT_AFTER_FRAMES");
        EXPECT_EQ(after ? std::string(after) : "-", c.after ? std::string(c.after) : "-");
    }
    // Cleared again so later tests in the process start without them.
    unsetenv("KELMIR_EXIT_AFTER_FRAMES");
    unsetenv("QUILL_EXIT_AFTER_FRAMES");
}

} // namespace
