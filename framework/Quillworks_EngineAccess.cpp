/*
 * Keeps one process-wide EngineAccess pointer, which Install replaces. The free helpers forward to
 * it and return null or an empty string while none is installed.
 */
#include "framework/Quillworks_EngineAccess.h"

namespace Quillworks {

namespace {
EngineAccess* s_current = nullptr;
}

EngineAccess* EngineAccess::GetCurrent()
{
    return s_current;
}

void EngineAccess::Install(EngineAccess* access)
{
    // Passing null uninstalls.
    s_current = access;
}

Collision2D::CollisionEngine* GetGameCollisionEngine()
{
    EngineAccess* game = EngineAccess::GetCurrent();
    return game ? game->GetCollisionEngine() : nullptr;
}

Physics2D::PhysicsEngine* GetGamePhysicsEngine()
{
    EngineAccess* game = EngineAccess::GetCurrent();
    return game ? game->GetPhysicsEngine() : nullptr;
}

Core::String GetGameDirectory()
{
    EngineAccess* game = EngineAccess::GetCurrent();
    return game ? game->GetDirectory() : Core::String();
}

} // namespace Quillworks
