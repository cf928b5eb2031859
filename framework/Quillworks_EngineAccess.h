#pragma once
#include "core/Core_String.h"

#include <cstddef>

namespace Sound {
class SoundEngine;
}

namespace Collision2D {
class CollisionActor;
class CollisionEngine;
} // namespace Collision2D
namespace Physics2D {
class PhysicsEngine;
}
namespace Engine {
class SceneGraph;
}
namespace Input {
class Keyboard;
class Mouse;
} // namespace Input

namespace Quillworks {

class NetworkLayer;
class Viewport;

// What levels, layers and objects ask of the running game. The game installs
// its access while it lives, so the classes it is built from never reach up
// into it.
class EngineAccess {
public:
    // The running game's access; null without a game.
    static EngineAccess* GetCurrent();
    static void Install(EngineAccess* access);

    virtual Collision2D::CollisionEngine* GetCollisionEngine() const = 0;
    virtual Physics2D::PhysicsEngine* GetPhysicsEngine() const = 0;
    virtual ::Sound::SoundEngine* GetSoundEngine() const = 0;
    virtual Engine::SceneGraph* GetSceneGraph() const = 0;
    // Null when no network component is linked.
    virtual NetworkLayer* GetNetworkEngine() const = 0;
    virtual bool IsNetworkGame() const = 0;
    virtual bool IsServer() const = 0;
    virtual Input::Keyboard* GetKeyboard() const = 0;
    virtual Input::Mouse* GetMouse() const = 0;
    virtual Core::String GetDirectory() const = 0;
    virtual std::size_t GetCollisionAssetCount() const = 0;
    // `index` below the count.
    virtual Collision2D::CollisionActor* GetCollisionAsset(std::size_t index) const = 0;
    // Empty, and null, without a current level.
    virtual Core::String GetCurrentLevelName() const = 0;
    virtual Viewport* GetCurrentLevelViewport(unsigned int index) const = 0;

protected:
    ~EngineAccess() = default;
};

// The running game's collision and physics engines; null without a game.
Collision2D::CollisionEngine* GetGameCollisionEngine();
Physics2D::PhysicsEngine* GetGamePhysicsEngine();
// The running game's directory; empty without a game.
Core::String GetGameDirectory();

} // namespace Quillworks
