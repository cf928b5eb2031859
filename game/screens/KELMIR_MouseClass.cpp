/*
 * Keeps player 2's aiming cursor at the mouse in world coordinates: the mouse offset from the
 * screen centre plus the position of the following camera "camera0". Without that camera the
 * sprite stays where it is.
 */
#include "game/screens/KELMIR_MouseClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_Camera.h"
#include "game/KELMIR_ActorSupport.h"
#include "input/Input_Mouse.h"

QUILL_REGISTER_CLASS(MouseClass, "MouseClass")
KELMIR_REGISTER_SPRITE(MouseClass);

void MouseClass::ScriptUpdate(float dt)
{
    (void)dt;
    Input::Mouse* mouse = Input::GetMouse();
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    if (!mouse || !game)
        return;
    // Example: camera at (1000, 200), 1280×720 screen, mouse at (700, 400) gives (1060, 240).
    mouse->GetPosition(m_mouseX, m_mouseY);
    // The main level's following camera; the level stands above the screens.
    if (auto* camera = Actors::FindOfClass<Quillworks::Camera>("camera0", "CameraFollowClass"))
        SetPosition(camera->GetPositionX() + float(m_mouseX) - float(game->GetResolutionWidth()) * 0.5f,
                    camera->GetPositionY() + float(m_mouseY) - float(game->GetResolutionHeight()) * 0.5f);
}
