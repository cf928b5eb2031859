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

    // A save that fails is told on screen and on stderr; the old file stays.
    // True when the file holds the record.
    virtual bool SaveGame() = 0;
    // Writes only when the record differs from the last write or the last
    // failed one (the lose screen asks every frame).
    virtual void SaveGameIfChanged() = 0;
    virtual void LoadGame() = 0;
    // Saves and ends the program; after a failed save the program stays for
    // as long as the notice shows, so that it can be read.
    virtual void SaveAndQuit() = 0;
};

// The running game's services; null before the game exists.
GameServices* GetGameServices();
