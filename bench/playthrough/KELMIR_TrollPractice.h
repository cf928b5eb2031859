#pragma once

#include <functional>

class MyGame;

// A practice fight with the troll: a game that has just entered the main
// level is put straight at its last level, where the troll comes in, with the
// players raised to a chosen level and the difficulty set, through the
// game's own objects (experience, the level's progress, the difficulty).
// Only for trying out how the programmed players fight the troll; a real
// run gets there by playing.
class TrollPractice {
public:
    struct Setting {
        int difficulty = 1;
        int playerLevel = 1;
        bool minions = true; // the last level's minions come as usual
    };

    // `frame` steps the game one frame. False when the main level is not
    // there.
    static bool SetUp(MyGame& game, const Setting& setting, const std::function<void()>& frame);
};
