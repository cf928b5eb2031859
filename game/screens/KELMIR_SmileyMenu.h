#pragma once

// What a smiley asks of the menu that releases it; the menu derives from it.
class SmileyMenu {
public:
    // A smiley has gone; the menu may release another.
    virtual void SmileyGone() = 0;
    // The menu's idle wait is running: smileys fly off.
    virtual bool IsWaiting() const = 0;

protected:
    ~SmileyMenu() = default;
};
