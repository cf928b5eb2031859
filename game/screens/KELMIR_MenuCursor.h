#pragma once

#include "core/Core_String.h"

namespace Quillworks {
class GameObject;
class Sprite;
} // namespace Quillworks
class MenuSoundClass;

// What the three sprite-menu cursors share.
namespace MenuCursor {

// Places the cursor at the mouse (window pixels, y up) around the screen
// centre; with onlyIfMoved, only when the mouse moved in this poll.
void FollowMouse(Quillworks::GameObject* cursor, bool onlyIfMoved);
// Makes the cursor's move in this frame a jump: the next collision pass sees
// it where it stands, not every button on the way it came.
void Settle(Quillworks::GameObject* cursor);
// The cursor's last collision pass found a sprite of that name on it.
bool Touches(Quillworks::GameObject* cursor, const char* name);
// Left mouse button or Return triggered in this frame.
bool ChooseTriggered();
bool KeyTriggered(int key);
Quillworks::Sprite* FindSprite(const char* name);
MenuSoundClass* FindSound(const char* name);
// A keyed menu sound request (restart, hold 20); nothing without the sound.
void PlayKeyed(const char* sound, int key);
void Show(const char* name, bool visible);
bool Exists(const char* name);
bool IsShown(const char* name);
void SetFrame(Quillworks::Sprite* sprite, int frame);

} // namespace MenuCursor
