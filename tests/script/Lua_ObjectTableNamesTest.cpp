// The method names that scripts find on the game object and its kinds.

#include "Script_TestEngine.h"

#include "script/Lua_Binder.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Every method of "GameObject" but the four collision-record readers,
// which stand with the collision tables.
const std::vector<std::string> kGameObject = {
    "ObjectFunction", "AddManagedObject", "Mount", "GetMount", "UnMount", "GetMountsCount", "IsMounted",
    "GetMountSupport", "GetLayer", "SetName", "GetName", "GetID", "SetLifeTime", "GetLifeTime", "GetAge",
    "ResetAge", "SetVisible", "GetVisible", "Destroy", "IsDestroyed", "SetPosition", "SetPositionX",
    "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY", "SetOldPosition", "SetZOrder", "GetZOrder",
    "SetRotationAngle", "SetOldRotationAngle", "GetRotationAngle", "SetDirection", "SetDirectionX",
    "SetDirectionY", "GetDirection", "GetDirectionX", "GetDirectionY", "SetScale", "SetScaleX", "SetScaleY",
    "GetScale", "GetScaleX", "GetScaleY", "SetCenter", "SetCenterX", "SetCenterY", "GetCenter", "GetCenterX",
    "GetCenterY", "SetModulationColor", "SetModulationR", "SetModulationG", "SetModulationB",
    "GetModulationColor", "GetModulationR", "GetModulationG", "GetModulationB", "SetOpacity", "GetOpacity",
    "AddCollision", "RemoveCollision", "ObjectInCollision", "GetCollisionId", "GetCollisionObject",
    "GetTileMapCollisionObject", "AddPhysicalProperties", "RemovePhysicalProperties", "SetMassProperties",
    "GetMassProperties", "GetCenterOfMass", "SetVelocity", "GetVelocity", "SetAngularVelocity",
    "GetAngularVelocity", "SetSpeed", "GetSpeed", "SetVelocityDirection", "GetVelocityDirection", "AddForce",
    "RemoveForce", "RemoveAllForces", "GetPhysicsId", "GetNetworkKeyboard", "GetNetworkMouse",
    "GetNetworkOwner", "ChangeNetworkOwner", "GetNumberOfCollidedSprites", "GetNumberOfCollidedCircles",
    "GetNumberOfCollidedLineSegments", "GetNumberOfCollidedTileMaps", "GetCollidedSprite", "GetCollidedTileMap",
    "IsCollidedWithSprite", "IsCollidedWithSpriteLineSegment", "IsCollidedWithSpriteCircle",
    "IsCollidedWithLineSegment", "IsCollidedWithCircle", "IsCollidedWithTileMap", "IsMyLineSegmentCollided",
    "IsMyCircleCollided", "GetTileMapNewEntries_UsingBoundingRectangle",
    "GetTileMapStaticEntries_UsingBoundingRectangle", "GetTileMapNewEntries_UsingHotSpot",
    "GetTileMapStaticEntries_UsingHotSpot", "SetScript", "RunScript",
};

// The four collision-record readers. A kind is expected to carry them only when GameObject itself
// does.
const std::vector<std::string> kCollisionRecords = {
    "GetCollidedCircleData", "GetCollidedLineSegmentData", "GetCollidedTileMapData", "GetCollidedSpriteData"};

struct Kind {
    // Script class name that HasScriptMethod looks up.
    const char* name;
    // What the kind leaves out of the game object's methods.
    std::set<std::string> without;
    // Its own methods beside the network data ones (none listed for the
    // particle system, whose own table is checked with it).
    std::vector<std::string> own;
};

using Names = ScriptTest::Engine;

// Checks each kind's table against the game object's list, the methods that kind leaves out, and
// its own methods.
TEST_F(Names, EachKindOffersTheGameObjectMethodsWithItsExceptions)
{
    // The class tables are looked up in the shared Lua state.
    lua_State* L = Shared();
    // Every kind but Sprite lacks ChangeNetworkOwner and the four record readers; for example,
    // Text must lack GetCollidedSpriteData even when GameObject has it. Sprite lacks only
    // ChangeNetworkOwner, so it keeps the readers whenever GameObject has them.
    const std::set<std::string> lacking = {"ChangeNetworkOwner", "GetCollidedCircleData",
                                           "GetCollidedLineSegmentData", "GetCollidedTileMapData",
                                           "GetCollidedSpriteData"};
    const Kind kinds[] = {
        {"Sprite",
         {"ChangeNetworkOwner"},
         {"SetFlipHorizontal", "GetFlipHorizontal", "SetFlipVertical", "GetFlipVertical", "GetCurrentFrameDelay",
          "GetFrameDelay", "GetFramesCount", "GetFrameWidth", "GetFrameHeight", "SetCurrentFrameIndex",
          "GetCurrentFrameIndex", "IsEndOfAnimation", "SetLoop", "GetLoop", "GoToFirstFrame", "GoToLastFrame",
          "SetAnimationSpeed", "GetAnimationSpeed", "Play", "Stop", "IsPlaying", "Pause", "IsPaused",
          "GetAnimationsCount", "SetCurrentAnimationIndex", "GetCurrentAnimationIndex", "SetCurrentAnimationName",
          "GetCurrentAnimationName", "IsInViewport", "SetHUDObject", "IsHUDObject", "SetCollisionActorIndex",
          "SetVisibleCollisionData", "GetVisibleCollisionData", "SetCollisionDataColor", "GetCollisionDataColor",
          "SetVisibleBoundingRectangle", "GetVisibleBoundingRectangle", "SetBoundingRectangleColor",
          "GetBoundingRectangleColor", "Clone"}},
        {"Text", lacking, {"SetText", "GetText", "SetHUDObject", "IsHUDObject", "Clone"}},
        {"ParticleSystem", lacking, {}},
        {"Sound",
         lacking,
         {"GetFileName", "Play", "Stop", "Pause", "Rewind", "IsPlaying", "SetVolume", "GetVolume", "SetPitch",
          "GetPitch", "SetIntensity", "GetIntensity", "SetLooping", "GetLooping", "Clone"}},
        {"Camera", lacking, {"SetFOV", "GetFOV", "UpdateFromKeyboard", "MakeActiveListener", "IsActiveListener", "Clone"}},
    };
    // Each listed method must be present on GameObject; the message names any that is missing.
    for (const std::string& method : kGameObject)
        EXPECT_TRUE(Lua::HasScriptMethod(L, "GameObject", method.c_str())) << method;
    // The network data methods belong to the kinds, not to GameObject.
    EXPECT_FALSE(Lua::HasScriptMethod(L, "GameObject", "SaveNetworkData"));
    for (const Kind& kind : kinds) {
        // Starts from the full game-object list plus whichever record readers GameObject offers.
        std::vector<std::string> inherited = kGameObject;
        // The record readers go wherever the game object has them.
        for (const std::string& method : kCollisionRecords)
            if (Lua::HasScriptMethod(L, "GameObject", method.c_str()))
                inherited.push_back(method);
        // A method is expected exactly when the kind does not leave it out, so an extra or a
        // missing inherited method fails alike.
        for (const std::string& method : inherited)
            EXPECT_EQ(Lua::HasScriptMethod(L, kind.name, method.c_str()), kind.without.count(method) == 0)
                << kind.name << ":" << method;
        // Also checks the left-out methods directly, which covers record readers GameObject lacks
        // and the loop above therefore skipped.
        for (const std::string& method : kind.without)
            EXPECT_FALSE(Lua::HasScriptMethod(L, kind.name, method.c_str())) << kind.name << ":" << method;
        // Every kind must have SaveNetworkData and LoadNetworkData, including the particle system
        // with its empty list.
        std::vector<std::string> own = kind.own;
        own.push_back("SaveNetworkData");
        own.push_back("LoadNetworkData");
        for (const std::string& method : own)
            EXPECT_TRUE(Lua::HasScriptMethod(L, kind.name, method.c_str())) << kind.name << ":" << method;
    }
}

} // namespace
