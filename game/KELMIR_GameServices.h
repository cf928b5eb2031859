#pragma once

#include "framework/Quillworks_Game.h"
#include "game/KELMIR_GameRecord.h"

// What the levels, screens and sounds use of the running game: the framework
// game, the record that outlives every level and the save file. MyGame
// implements it; they include this and not MyGame, which owns the level
// factory that builds them, so no include runs back up to the game.
class GameServices : public Quillworks::Game, public GameRecord {
public:
    using Quillworks::Game::Game;

    virtual void SaveGame() = 0;
    // Writes only when the record differs from the last write (the lose
    // screen asks every frame).
    virtual void SaveGameIfChanged() = 0;
    virtual void LoadGame() = 0;
};

// The running game's services; null before the game exists.
GameServices* GetGameServices();
