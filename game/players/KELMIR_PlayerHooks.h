#pragma once

// What the game flow asks of a player character ("dozero1", "dozero2"). The
// player class implements it; the game, the main level, the tutorial and
// the achievement box reach players only through it, so they work (doing
// nothing to players) before the player class exists.
class PlayerHooks {
public:
    virtual ~PlayerHooks() {}
    // Copies the player's experience and character into the game's record.
    virtual void StoreExperience() = 0;
    // Takes the character and its stored experience from the game's record.
    virtual void InitCharacter() = 0;
    virtual void AddBombs(int count, bool special) = 0;
    virtual void AddExperience(int amount) = 0;
    // Shows a speech line for a number of frames.
    virtual void Say(const char* text, int frames) = 0;
};
