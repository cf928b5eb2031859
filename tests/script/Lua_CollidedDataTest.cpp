/*
 * Runs a real collision between two circle-shaped sprites in a started game, then reads the result
 * back through the Lua bindings for collided sprite, circle, line segment and tile map data. The
 * fixture starts the script engine and defines, in Lua, the record constructors and array helpers
 * the bindings fill. It then builds a one-layer game and gives that layer a collision grid.
 * Circle() builds one shared CollisionActor the first time and registers it with the game; every
 * call returns a new DynamicObject over it. Run executes a chunk and returns its top result as
 * text, or the error prefixed with "error: ".
 */
#include "framework/Framework_TestGame.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "pal/PAL_Executable.h"
#include "script/Lua_Binder.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_ScriptsFolder.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <string>

namespace {

using namespace FrameworkTest;

// This reporter drops every report, so the script errors raised on purpose below print nothing.
// The tests read them from the returned messages instead.
void Ignore(Lua::ScriptEngine::ErrorKind, const char*) {}

// A started game with one layer and the script engine; two sprites with a
// circle each are pushed into each other until the collision pass reports
// them.
class CollidedData : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // When the base fixture marks the test skipped, none of the script or game setup below is
        // done.
        if (IsSkipped())
            return;
        Lua::ScriptEngine::SetErrorReporter(&Ignore);
        // Scripts are looked up beside the test executable. The trailing slash lets file names be
        // appended directly.
        Lua::ScriptEngine::SetScriptsFolder(std::string(PAL::GetExecutableDirectory()) + "/");
        Lua::ScriptEngine::Init();
        L = Lua::ScriptEngine::GetLuaState();
        // The record constructors and array functions that scripts define.
        ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return { className = 'Point2D' } end\n"
                                   "function CreateVector() return { className = 'Vector2D' } end\n"
                                   "for _, name in ipairs({ 'COLLISION_C', 'BRECT_C', 'CIR_C', 'LNS_C', 'DGEO_C',\n"
                                   "    'TMAP_DATA_BASE', 'TMAP_DATA', 'TMAP_C' }) do\n"
                                   "  _G['Create' .. name] = function() return { record = name } end\n"
                                   "end\n"
                                   "function CreateArrayTable(t, a, b, c, d) t[1], t[2], t[3], t[4] = a, b, c, d end\n"
                                   "function CreateArrayTableVar(t, ...) for i = 1, select('#', ...) do\n"
                                   "  t[i] = select(i, ...) end end\n"),
                  0)
            << lua_tostring(L, -1);
        // Level builder 0 adds a single layer, which LayerAt(0) refers to in the test.
        factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Quillworks::Layer(0.0f)); };
        StartGame();
        FirstFrame();
        // The grid is set once the first frame has run. Both probes, at (100, 100) and (160, 100),
        // lie inside the 400 by 400 area starting at the origin.
        game->GetCollisionEngine()->SetLayerGrid(LayerAt(0)->GetCollisionLayerId(), Math::Point2D(0, 0), 400, 400,
                                                 100);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        Lua::ScriptEngine::Shutdown();
        Lua::ScriptEngine::SetErrorReporter(nullptr);
    }

    Collision2D::DynamicObject* Circle()
    {
        // The actor is built and handed to the game only once. Later calls only wrap it in a fresh
        // DynamicObject.
        if (!actor) {
            actor = new Collision2D::CollisionActor();
            Collision2D::CollisionAnimation* animation = new Collision2D::CollisionAnimation();
            Collision2D::CollisionFrame* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(Collision2D::QuillRect(10, -10, 10, -10), true);
            // Radius 10 at the centre with user id 6. The script reads this 6 back as both the
            // contact's userId and myCircleUserId[1].
            frame->AddCircle(Math::Point2D(0, 0), 10.0f, 6, true);
            animation->AddCollisionFrame(frame);
            actor->AddCollisionAnimation(animation);
            game->AddCollisionAssets(actor);
        }
        Collision2D::DynamicObject* object = new Collision2D::DynamicObject();
        object->AddCollisionData(actor, 0, 0);
        object->SetCollisionType(1);
        object->SetCanCollid(0, true);
        return object;
    }

    std::string Run(const std::string& chunk)
    {
        // On a failed chunk the error text is copied, prefixed and popped, so the stack keeps its
        // height.
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            std::string error = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return error;
        }
        // Only the top result is read and popped, so each chunk returns one value. A result that
        // is not text or a number reads as "".
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return out;
    }

    lua_State* L = nullptr;
    Collision2D::CollisionActor* actor = nullptr;
};

TEST_F(CollidedData, AScriptReadsTheRecordOfARealCollision)
{
    // The centres are 60 apart and each circle has radius 10. That leaves a gap of 40, which
    // closes at a combined speed of 120 (60 each way), so the circles meet after a third of a time
    // unit, well inside the 60-frame limit.
    Probe* left = new Probe("left");
    Probe* right = new Probe("right");
    left->SetPosition(100.0f, 100.0f);
    right->SetPosition(160.0f, 100.0f);
    const Physics2D::MassProperties mass(1.0f, 1.0f, Math::Point2D(0, 0));
    for (Probe* p : {left, right}) {
        p->AddCollision(Circle(), LayerAt(0)->GetCollisionLayerId());
        p->AddPhysicalProperties(mass, 0);
        LayerAt(0)->AddGameObject(p);
    }
    left->SetVelocity(Math::Vector2D(60.0f, 0.0f));
    right->SetVelocity(Math::Vector2D(-60.0f, 0.0f));
    bool touched = false;
    // The loop stops on the first frame in which the left probe reports a collided sprite, so the
    // records read below belong to that pass.
    for (int frame = 0; frame < 60 && !touched; ++frame) {
        Frame();
        touched = left->GetCollisionResults().GetNumberOfCollidedSprites(true) > 0;
    }
    ASSERT_TRUE(touched);
    // The left probe and the right probe's collision id become globals, so the chunks can test
    // d.id against rightId.
    left->PushToScript(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "left");
    lua_pushnumber(L, right->GetCollisionId());
    lua_setfield(L, LUA_GLOBALSINDEX, "rightId");

    // The sprite record: the other side's id, one circle contact of the
    // five slots, with this sprite's own circle's user id.
    EXPECT_EQ(Run("local d = left:GetCollidedSpriteData(0, true)\n"
                  "local c = d.circles[1]\n"
                  "return table.concat({ d.record, tostring(d.id == rightId), #d.circles, #d.lineSegments,\n"
                  "  d.currentCirclesNumber, d.contactPosition.className, c.record, c.userId,\n"
                  "  c.myCircleUserId[1], c.numberOfIntersectedPoints > 0 and 'points' or 'none',\n"
                  "  c.contactPoint[1].className, c.normal[4].className }, ' ')"),
              "DGEO_C true 5 5 1 Point2D CIR_C 6 6 points Point2D Vector2D");
    // No rectangle contact between shape sprites; slots beyond the lists are nil.
    EXPECT_EQ(Run("local b = left:GetCollidedSpriteData(0, false)\n"
                  "return table.concat({ b.record, tostring(b.penetrationDistance), type(b.rectangleIntersection.top),\n"
                  "  tostring(left:GetCollidedSpriteData(5, true)), tostring(left:GetCollidedCircleData(-1)),\n"
                  "  left:GetCollidedTileMapData(0).record, #left:GetCollidedTileMapData(0).newEntries,\n"
                  "  left:GetCollidedLineSegmentData(4).myCircleUserId[2],\n"
                  "  select('#', left:GetCollidedCircleData()) }, ' ')"),
              "BRECT_C nil number nil nil TMAP_C 20 192038273 0");
    // A string where an index is wanted raises Lua's argument error and is not converted.
    EXPECT_NE(Run("return left:GetCollidedCircleData('first')").find("number expected"), std::string::npos);

    // The rows stand on the game object and the sprite, not on texts.
    for (const char* name : {"GetCollidedSpriteData", "GetCollidedCircleData", "GetCollidedLineSegmentData",
                             "GetCollidedTileMapData"}) {
        // Each of the four readers must be present on the GameObject and Sprite tables and absent
        // from Text.
        EXPECT_TRUE(Lua::HasScriptMethod(L, "GameObject", name)) << name;
        EXPECT_TRUE(Lua::HasScriptMethod(L, "Sprite", name)) << name;
        EXPECT_FALSE(Lua::HasScriptMethod(L, "Text", name)) << name;
    }

    // A destroyed object answers with a script error.
    left->Destroy();
    // Two frames pass so the destroy takes effect. The global left still holds the old handle.
    Frame(2);
    // Calling through the stale handle must raise an error that mentions the object is destroyed.
    EXPECT_NE(Run("return left:GetCollidedSpriteData(0, true)").find("destroyed"), std::string::npos);
}

} // namespace
