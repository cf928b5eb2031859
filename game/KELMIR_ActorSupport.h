#pragma once
#include "core/Core_String.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_Sprite.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <string_view>
#include <vector>

#include <cstring>

class GameRecord;
class MainLevel;
class SaveService;

// What the actors ask of the running game and its current level, in one
// place: the progress record, the save file, the activity rule, lookups in
// the current level and adding clones to the play layer. Level changes and
// the window go through LevelChange.
namespace Actors {

using AnimationList = std::vector<Core::Pointer<Quillworks::SpriteAnimation>>;

// Whether a name is the given one; names compare as plain bytes.
inline bool Is(const Core::String& name, std::string_view other)
{
    return std::string_view(name) == other;
}

// The arena of the main level.
constexpr float ArenaLeft = -502.0f;
constexpr float ArenaRight = 503.0f;
constexpr float ArenaTop = 374.0f;
constexpr float ArenaBottom = -373.0f;

// The running game's progress record; null while no game of ours runs (a
// bare framework game included).
GameRecord* RunningRecord();
// The same record, or a private spare one when no game runs, so that
// objects built outside a game (tools, tests) stay harmless.
GameRecord& Record();
// The running game's save file; null while no game of ours runs.
SaveService* Saves();
bool InMainLevel();
bool IsPaused();
// The game runs its main level, unpaused; false while no game of ours runs
// (a bare framework game included).
bool MainLevelRunning();
// Main level, not paused, and the object carries its kind's active name.
bool IsActive(const Quillworks::GameObject& object, const char* activeName);
// The main level's tutorial flag (false elsewhere).
bool InTutorial();
// The current level when it is the main level, else null.
MainLevel* CurrentMainLevel();

// Adds a clone to the layer at index 1 of the current level; a clone that
// finds no such layer is deleted again.
void AddToPlayLayer(Quillworks::GameObject* object);

// Clone of the master of that name and class, or null when it is missing.
template <class T>
T* CloneMaster(const char* masterName)
{
    T* master = Quillworks::FindObject<T>(masterName);
    return master ? static_cast<T*>(master->Clone()) : nullptr;
}

// The first object of that name whose class is registered under that
// class name, as T; null when there is none. A lower floor finds a higher
// floor's objects by their class's name without knowing the class.
template <class T>
T* FindOfClass(const char* name, const char* className)
{
    std::vector<Quillworks::GameObject*> found;
    Quillworks::GetGameObjectsByName(name, found);
    for (Quillworks::GameObject* object : found)
        if (std::strcmp(object->GetClassName(), className) == 0)
            if (T* typed = dynamic_cast<T*>(object))
                return typed;
    return nullptr;
}

// Angle in degrees [0, 360) of the direction from `from` to `to`; 90 when
// the two points coincide.
float AngleTowards(const Math::Point2D& from, const Math::Point2D& to);

// Flip vertically when the angle points left, then turn to it.
void FaceAngle(Quillworks::Sprite& sprite, float degrees);

// The quadrant rule for speech bubbles: the bubble sits on the side of the
// speaker that faces the arena centre; frame 0..3 names that corner.
struct BubblePlace {
    Math::Point2D bubble;
    Math::Point2D text;
    int frame;
};
BubblePlace PlaceBubble(const Math::Point2D& speaker);

// The speaker's speech bubble and text, cloned from "mspeech" and
// "mspeechtext", placed by the quadrant rule, added to the play layer and
// hidden; false (ids untouched) when a master is missing.
bool CreateSpeechBubble(const Math::Point2D& speaker, int& bubbleId, int& textId);
void PlaceSpeech(const Math::Point2D& speaker, Quillworks::Sprite& bubble, Quillworks::GameObject& text);

bool IsPlayerName(const Core::String& name);
// Index of a live minion kind's name (0..5) or -1; of a boss name (0..2) or -1.
int MinionNameIndex(const Core::String& name);
int BossNameIndex(const Core::String& name);

} // namespace Actors

namespace Actors {

// Plays the sound object of that name and class at a position, when it
// exists; the requester's id lets the sound follow it.
template <class SoundClass>
void PlaySound(const char* name, int requesterId, int hold, const Math::Point2D& position)
{
    if (SoundClass* sound = Quillworks::FindObject<SoundClass>(name))
        sound->PlayAt(requesterId, true, hold, position);
}

} // namespace Actors
