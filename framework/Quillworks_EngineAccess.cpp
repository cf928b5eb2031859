#include "framework/Quillworks_EngineAccess.h"

#include "framework/Quillworks_Game.h"

namespace Quillworks {

Collision2D::CollisionEngine* GetGameCollisionEngine()
{
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

Physics2D::PhysicsEngine* GetGamePhysicsEngine()
{
    Game* game = Game::GetInstance();
    return game ? game->GetPhysicsEngine() : nullptr;
}

} // namespace Quillworks
