/*
 * A menu smiley that runs along one of four curve files loaded at construction. pathMode 1 to 4
 * picks the curve and its fixed speed, and mode 0 leaves it still. While the current level, seen
 * as a SmileyMenu, is in its idle wait, the smiley flies along its last direction, destroys itself
 * after the countdown that OnStart sets, and tells the menu once through SmileyGone. Save and Load
 * put the four followers after the sprite's own data.
 */
#include "game/screens/KELMIR_MenuDozeroClass.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Game.h"

QUILL_REGISTER_CLASS(MenuDozeroClass, "MenuDozeroClass")
KELMIR_REGISTER_SPRITE(MenuDozeroClass);

namespace {
// Indexed by pathMode - 1, so curveFiles and pathSpeeds must stay in the same order.
const char* const curveFiles[MenuDozeroClass::FollowerCount] = {
    "\\Resources\\Paths\\MenuDozeroClass_outercircle", "\\Resources\\Paths\\MenuDozeroClass_eye1",
    "\\Resources\\Paths\\MenuDozeroClass_eye2", "\\Resources\\Paths\\MenuDozeroClass_smile"};
const float pathSpeeds[MenuDozeroClass::FollowerCount] = {500, 200, 200, 400};

SmileyMenu* CurrentMenu()
{
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    return game ? dynamic_cast<SmileyMenu*>(game->GetCurrentLevel()) : nullptr;
}
} // namespace

const char* MenuDozeroClass::CurveFile(int follower)
{
    return follower >= 0 && follower < FollowerCount ? curveFiles[follower] : nullptr;
}

MenuDozeroClass::MenuDozeroClass() : m_pathMode(0), m_exitCountdown(0) {}

MenuDozeroClass::MenuDozeroClass(const AnimationList& animations)
    : Quillworks::Sprite(animations), m_pathMode(0), m_exitCountdown(0)
{
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    const Core::String directory = game ? game->GetDirectory() : Core::String(".");
    for (int i = 0; i < FollowerCount; ++i) {
        m_followers[i].curve =
            Core::Pointer<Quillworks::CompositeBezierCurve>(new Quillworks::CompositeBezierCurve(directory + curveFiles[i]));
        // Only a starting speed: FollowPath sets the mode's pathSpeeds entry before each step.
        m_followers[i].speed = 100;
    }
}

MenuDozeroClass::MenuDozeroClass(const MenuDozeroClass& other)
    : Quillworks::Sprite(other), m_pathMode(0), m_exitCountdown(0)
{
    SetVisible(true);
    for (int i = 0; i < FollowerCount; ++i)
        m_followers[i] = other.m_followers[i];
}

MenuDozeroClass::~MenuDozeroClass() {}

void MenuDozeroClass::Save(Core::File* file)
{
    Quillworks::Sprite::Save(file);
    for (const PathFollower& f : m_followers)
        f.Write(*file);
}

void MenuDozeroClass::Load(Core::File* file)
{
    Quillworks::Sprite::Load(file);
    for (PathFollower& f : m_followers)
        f.Read(*file);
}

void MenuDozeroClass::Destroy()
{
    // Tested before the base Destroy marks the request, so repeated calls notify the menu only
    // once.
    const bool first = !IsDestroyRequested();
    Quillworks::Sprite::Destroy();
    if (first)
        if (SmileyMenu* menu = CurrentMenu())
            menu->SmileyGone();
}

void MenuDozeroClass::OnStart()
{
    // Counted down once per update while the menu waits, so the smiley flies for 60 updates before
    // destroying itself.
    m_exitCountdown = 60;
}

void MenuDozeroClass::ScriptUpdate(float dt)
{
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    // Moves only on level index 1 and once a path mode is set.
    if (game && game->GetCurrentLevelIndex() == 1 && m_pathMode > 0)
        FollowPath(dt);
}

void MenuDozeroClass::FollowPath(float dt)
{
    SmileyMenu* menu = CurrentMenu();
    if (menu && menu->IsWaiting()) {
        SetVelocity(m_direction);
        if (m_exitCountdown > 0)
            --m_exitCountdown;
        else
            Destroy();
        return;
    }
    Math::Point2D point(0, 0);
    if (m_pathMode >= 1 && m_pathMode <= FollowerCount) {
        PathFollower& follower = m_followers[m_pathMode - 1];
        follower.speed = pathSpeeds[m_pathMode - 1];
        follower.Advance(dt, point, m_direction);
    }
    SetPosition(point);
}
