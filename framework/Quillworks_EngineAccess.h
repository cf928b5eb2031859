#pragma once

namespace Collision2D {
class CollisionEngine;
}
namespace Physics2D {
class PhysicsEngine;
}

namespace Quillworks {

// The running game's collision and physics engines; null without a game.
Collision2D::CollisionEngine* GetGameCollisionEngine();
Physics2D::PhysicsEngine* GetGamePhysicsEngine();

} // namespace Quillworks
