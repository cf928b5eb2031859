#pragma once
#include "core/Core_Object.h"
#include "core/Core_String.h"

namespace Quillworks {

class Level;

// Builds the game's levels by index; the game supplies the subclass.
class LevelFactory : public Core::Object {
public:
    virtual unsigned int GetLevelsCount() = 0;
    // A new level (count 0); the game takes the reference.
    virtual Level* CreateLevel(unsigned int index) = 0;
    // Never called by the framework.
    virtual void OnLevelCreated(int argument);
    // Called before a level is built anew and before an engine save is
    // loaded: the factory resets its own per-level state.
    virtual void OnLevelChange();
    // False for an unknown name.
    virtual bool GetLevelIndex(const Core::String& name, unsigned int& index);
};

} // namespace Quillworks
