#pragma once

// What the actors ask of the main level: the level class implements it, so
// that they reach it without the level class, which stands above them.
class MainLevel {
public:
    virtual bool InTutorial() const = 0;
    // In a two-player game, brings back a player who has fallen.
    virtual void RespawnMissingPlayer() = 0;

protected:
    ~MainLevel() = default;
};
