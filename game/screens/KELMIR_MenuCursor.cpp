/*
 * Shared helpers for the menu cursors: placing a cursor at the mouse, reading the choose and arrow
 * inputs, and finding, showing and hiding scene objects by name. Each helper does nothing, or
 * returns false or null, when the mouse, keyboard, game or named object is absent, so callers can
 * use them every frame without checks.
 */
#include "game/screens/KELMIR_MenuCursor.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_Keys.h"
#include "game/sound/KELMIR_MenuSoundClass.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

namespace MenuCursor {

// The mouse is measured from the screen centre: at 1280×720, a mouse at (700, 400) puts the cursor
// at (60, 40). Settling right after keeps that jump from sweeping across buttons.
void FollowMouse(Quillworks::GameObject* cursor, bool onlyIfMoved)
{
    Input::Mouse* mouse = Input::GetMouse();
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    if (!mouse || !game || (onlyIfMoved && !mouse->IsMoved()))
        return;
    int x = 0, y = 0;
    mouse->GetPosition(x, y);
    cursor->SetPosition(float(x - game->GetResolutionWidth() / 2), float(y - game->GetResolutionHeight() / 2));
    Settle(cursor);
}

void Settle(Quillworks::GameObject* cursor)
{
    cursor->SetOldPosition(cursor->GetPosition());
}

bool Touches(Quillworks::GameObject* cursor, const char* name)
{
    return cursor->GetCollisionResults().IsCollidedWithSprite(name, false);
}

bool KeyTriggered(int key)
{
    Input::Keyboard* keyboard = Input::GetKeyboard();
    return keyboard && keyboard->IsTriggered(key);
}

bool ChooseTriggered()
{
    Input::Mouse* mouse = Input::GetMouse();
    return (mouse && mouse->IsTriggered(Buttons::Left)) || KeyTriggered(Keys::Enter);
}

Quillworks::Sprite* FindSprite(const char* name)
{
    return Quillworks::FindObject<Quillworks::Sprite>(name);
}

MenuSoundClass* FindSound(const char* name)
{
    return Quillworks::FindObject<MenuSoundClass>(name);
}

void PlayKeyed(const char* sound, int key)
{
    if (MenuSoundClass* s = FindSound(sound))
        s->PlayForKey(true, 20, key);
}

void Show(const char* name, bool visible)
{
    if (Quillworks::GameObject* object = Quillworks::FindObject<Quillworks::GameObject>(name))
        object->SetVisible(visible);
}

bool Exists(const char* name)
{
    return Quillworks::FindObject<Quillworks::GameObject>(name) != nullptr;
}

// A missing object counts as hidden.
bool IsShown(const char* name)
{
    Quillworks::GameObject* object = Quillworks::FindObject<Quillworks::GameObject>(name);
    return object && object->GetVisible();
}

// A null sprite is ignored, so a FindSprite result can be passed in unchecked.
void SetFrame(Quillworks::Sprite* sprite, int frame)
{
    if (sprite)
        sprite->SetCurrentFrameIndex(frame, false);
}

} // namespace MenuCursor
