/*
 * Drives the collision classes' Lua tables directly against a CollisionEngine, with no running
 * game. SetUp builds one layer holding a dynamic object whose single frame has a circle, a line
 * segment and a hot spot. The layer also gets a static circle, a static line segment and a tile
 * map read from a temporary text file. Each of these, with the engine and the layer, is published
 * as a script global. The tests run chunks through ScriptTest::Results, compare the space-joined
 * results to expected text, and then check the C++ objects to prove the script calls reached them.
 */
#include "Script_TestEngine.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "collision/TileMapText.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "script/Lua_Binder.h"

#include <lua.hpp>

#include <functional>
#include <string>

namespace {

using namespace Collision2D;

using ScriptTest::Results;

// One engine layer holding a dynamic object with a frame of each shape, a
// static circle, a static line segment and a tile map, every object and
// part of it in a script global.
class CollisionTables : public ScriptTest::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        L = Shared();
        // Clearing first makes the new layer layer 0, which every AddObject below targets.
        collision.Clear();
        collision.AddLayer();
        frame = new CollisionFrame();
        frame->SetBoundingRectangle(QuillRect(10, -10, 10, -10), true);
        // This circle has user id 3 and radius 10, and the segment has user id 4. The hot spot at
        // (1, 2) reads back with X mirrored to -1 in its horizontal flip.
        frame->AddCircle(Math::Point2D(0, 0), 10.0f, 3, true);
        frame->AddLineSegment(Math::Point2D(-5, 0), Math::Point2D(5, 0), 4, true);
        frame->AddHotSpot(Math::Point2D(1, 2), true);
        animation = new CollisionAnimation();
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
        object = new DynamicObject();
        object->AddCollisionData(&actor, 0, 0);
        // The dynamic object sits at (100, 100). Its id is published to scripts as idA.
        objectId = collision.AddObject(object, 0, Math::Point2D(100, 100));
        circle = new StaticCollisionCircle();
        circle->SetCircle(new Math::Circle2D(Math::Point2D(300, 300), 5.0f));
        // Scripts read this static circle's id back as 1.
        circleId = collision.AddObject(circle, 0, Math::Point2D());
        segment = new StaticCollisionLineSegment();
        segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(50, 0)));
        collision.AddObject(segment, 0, Math::Point2D());
        // Four columns of 32 give the width of 128 that the tile map case expects, and the map has
        // 3 rows.
        CollisionTest::TempFile text(CollisionTest::MapText(
            4, 3, 32, {{{"0.5", "0.25"}, {"7", "8"}, {"1", "0"}}, {{"1"}, {"9"}, {"2"}}},
            {{0, 0, 0}, {1, 0, 0}, {3, 2, 1}}));
        map = new TileMap();
        // ASSERT stops SetUp when the map file can't be read, so no test runs against an empty
        // map.
        ASSERT_TRUE(map->ReadInformation(text.path));
        mapId = collision.AddObject(map, 0, Math::Point2D(500, 500));

        // Each lambda is called at once inside Global, so capturing by reference only has to
        // outlive that call.
        Global("engine", [&] { collision.PushToScript(L); });
        Global("layer", [&] { collision.GetLayer(0)->PushToScript(L); });
        Global("dyn", [&] { object->PushToScript(L); });
        Global("frame", [&] { frame->PushToScript(L); });
        Global("anim", [&] { animation->PushToScript(L); });
        Global("actor", [&] { actor.PushToScript(L); });
        Global("sc", [&] { circle->PushToScript(L); });
        Global("ss", [&] { segment->PushToScript(L); });
        Global("map", [&] { map->PushToScript(L); });
        lua_pushnumber(L, objectId);
        lua_setfield(L, LUA_GLOBALSINDEX, "idA");
    }
    void TearDown() override
    {
        collision.Clear();
        actor.DeleteContents();
        Engine::TearDown();
    }
    // push must leave exactly one value on the stack. lua_setfield pops that value into the named
    // global.
    void Global(const char* name, const std::function<void()>& push)
    {
        push();
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }

    lua_State* L = nullptr;
    CollisionEngine collision;
    CollisionActor actor;
    CollisionAnimation* animation = nullptr;
    CollisionFrame* frame = nullptr;
    DynamicObject* object = nullptr;
    StaticCollisionCircle* circle = nullptr;
    StaticCollisionLineSegment* segment = nullptr;
    TileMap* map = nullptr;
    CollisionId objectId = 0;
    CollisionId circleId = 0;
    CollisionId mapId = 0;
};

TEST_F(CollisionTables, EveryClassReadsAndWritesThroughItsTable)
{
    // Each case names the table under test and gives a chunk, its joined results and an optional
    // C++ check that runs after the chunk.
    struct Case {
        const char* table;
        std::string chunk;
        std::string expected;
        std::function<void()> check;
    };
    // Joins the actor (which frees it) through the script.
    CollisionAnimation* second = new CollisionAnimation();
    // anim2 and frame2 are new objects. The CollisionAnimation case joins frame2 to anim2, and the
    // CollisionActor case then joins anim2 to the actor, so those two cases must keep this order.
    Global("anim2", [&] { second->PushToScript(L); });
    CollisionFrame* spare = new CollisionFrame();
    Global("frame2", [&] { spare->PushToScript(L); });
    // GetStaticCircles(7) asks for a layer that doesn't exist and returns no value, so the first
    // case's text stops at "1". By contrast, GetCell(4, 0), one past the last of the four columns,
    // returns nil and shows as "nil". QuillRect's first argument reads back as top, and
    // QuillRect() with no arguments is all zeros.
    const Case cases[] = {
        {"CollisionEngine",
         "engine:SetDynamicObjectCollisionThickness(idA, 2.5)\n"
         "return engine:GetDynamicObjectCollisionThickness(idA), engine:GetStaticCirclesNumber(0), "
         "#engine:GetStaticLineSegments(0), engine:GetStaticCircles(7)",
         "2.5 2 1", [&] { EXPECT_FLOAT_EQ(object->GetCollisionThickness(), 2.5f); }},
        {"CollisionLayer", "local c = layer:GetCircles()\nreturn layer:GetCirclesNumber(), #c, c[1]:GetId()", "2 1 1",
         nullptr},
        {"DynamicObject",
         "dyn:SetZCollision(300); dyn:SetCanCollid(7, true); dyn:SetCollisionType(0)\n"
         "return dyn:GetCanCollid(7), #dyn:GetCircles(), dyn:GetCurrentBoundingRectangle().right",
         "true 1 10",
         [&] {
             // The Z value is stored in a byte's range: 300 - 256 = 44. In the same way, -1 in the
             // static cases becomes 255.
             EXPECT_EQ(object->GetZCollision(), 44);
             EXPECT_EQ(object->GetCollisionType(), 1) << "0 is true for a script";
         }},
        {"CollisionFrame", "frame:AddCollisionData({X = 1, Y = 2}, {X = 3, Y = 5}, 9.7, true)",
         "",
         [&] {
             // The frame gains a second segment from (1, 2) to (3, 5). Its horizontal flip mirrors
             // X and swaps the ends, so the flipped A is (-3, 5).
             ASSERT_EQ(frame->lineSegments.size(), 2u);
             // The user id 9.7 is truncated to 9, just as 12.7 becomes 12 for the circle case.
             EXPECT_EQ(frame->lineSegments[1]->GetUserId(), 9);
             EXPECT_EQ(frame->lineSegments[1]->lineSegmentHFlip->A, Math::Point2D(-3, 5));
         }},
        {"CollisionAnimation", "anim2:AddCollisionFrame(frame2)", "",
         [&] { EXPECT_EQ(second->frames.size(), 1u); }},
        {"CollisionActor", "actor:AddCollisionAnimation(anim2)", "",
         [&] { EXPECT_EQ(actor.animations.size(), 2u); }},
        {"DynamicCollisionCircle",
         "local c = dyn:GetCircles()[1]\nc:SetUserId(12.7)\nreturn c:GetUserId(), c.circleHFlip:GetRadius()", "12 10",
         [&] { EXPECT_EQ(frame->circles[0]->GetUserId(), 12); }},
        {"DynamicCollisionLineSegment",
         "local s = dyn:GetLineSegments()[1]\nlocal v = s.lineSegmentNoFlip\nv:SetPointB({X = 6, Y = 1})\n"
         "s.lineSegmentVFlip = v\nreturn s:GetUserId(), s.lineSegmentNoFlip:GetPointB().X",
         "4 5", [&] { EXPECT_EQ(frame->lineSegments[0]->lineSegmentVFlip->B, Math::Point2D(6, 1)); }},
        {"DynamicCollisionHotSpot",
         "local h = dyn:GetHotSpots()[1]\nh:SetHotSpotVFlip({X = 4, Y = -6})\n"
         "return h:GetHotSpotVFlip().Y, h:GetHotSpotHFlip().X",
         "-6 -1", [&] { EXPECT_EQ(*frame->hotSpots[0]->hotSpotVFlip, Math::Point2D(4, -6)); }},
        {"StaticCollisionCircle",
         "sc:SetZCollision(-1); sc:SetUserId(8)\nreturn sc:GetZ_Collision(), sc:GetUserId(), sc:GetId(), "
         "sc.circle:GetRadius()",
         "255 8 1 5", [&] { EXPECT_EQ(circle->GetZCollision(), 255); }},
        {"StaticCollisionLineSegment",
         "local s = ss:GetLineSegment()\ns:SetPointB({X = 70, Y = 0})\nss:SetLineSegment(s)\n"
         "return ss:GetLineSegment():GetPointB().X, ss.lineSegment:GetPointA().X",
         "70 0", [&] { EXPECT_EQ(segment->GetLineSegment()->B, Math::Point2D(70, 0)); }},
        {"CollisionTileMap",
         "map:SetZCollision(-1); map:SetBoundingRectangle(10, 0, 20, -5)\n"
         "return map:Width(), map:NumberOfRows(), map:GetBoundingRectangle().right, map:GetCellUsed(1, 0), "
         "map:GetCell(4, 0)",
         "128 3 20 true nil",
         [&] {
             // -1 wraps to 255, as it does for the static circle.
             EXPECT_EQ(map->GetZCollision(), 255);
             // Of the four numbers passed in, the third reads back as right (20) and the fourth as
             // bottom (-5).
             EXPECT_EQ(map->GetBoundingRectangle().bottom, -5.0f);
         }},
        {"Tile", "local t = map:GetCell(1, 0).MyTile\nt.isActivated = false\nreturn t:CurrentId(), t.isActivated",
         "1 false", [&] { EXPECT_FALSE(map->GetTile(0)->isActivated); }},
        {"Cell",
         "local c = map:GetCell(1, 0)\nc.isUsed = false\nmap:GetCell(0, 0).MyTile = map:GetCell(3, 2).MyTile\n"
         "return c:Id(), c.myTileIndex, c:MyImage()",
         "2 0 9",
         [&] {
             // Setting isUsed through the cell's table clears the engine's own flag for cell (1,
             // 0).
             EXPECT_FALSE(map->GetCellUsed(1, 0));
             EXPECT_EQ(map->GetTile(0)->GetNumberOfFrames(), 1) << "the tile took the other tile's frames";
         }},
        {"QuillRect",
         "local r = QuillRect(4, -3, 3, -4)\nr.left = -6\nengine:SetObjectBoundingRectangle(idA, r)\n"
         "return r.top, r.left, QuillRect().bottom",
         "4 -6 0", [&] { EXPECT_EQ(object->GetBoundingRectangle().left, -6.0f); }},
    };
    // All cases share one state and run in order, so each sees the changes made by the ones before
    // it.
    for (const Case& c : cases) {
        // Results joins a chunk's returned values with spaces. A chunk that returns nothing gives
        // "".
        EXPECT_EQ(Results(L, c.chunk), c.expected) << c.table;
        if (c.check)
            c.check();
    }
}

TEST_F(CollisionTables, WrongArgumentsAndDeadObjectsAreScriptErrors)
{
    // Each chunk must fail with a message holding the text.
    struct Case {
        const char* chunk;
        const char* message;
    };
    // Each row's chunk must fail, and its message must contain the given text. The cases cover
    // arguments of the wrong type and a method called with the wrong self.
    const Case wrong[] = {
        {"engine:GetDynamicObjectCollisionThickness('x')", "number expected"},
        {"engine:GetCurrentObjectBoundingRectangle()", "number expected"},
        {"engine:SetObjectBoundingRectangle(idA, 5)", "QuillRect expected"},
        {"dyn:AddCollisionData(layer)", "CollisionActor expected"},
        {"anim:AddCollisionFrame(actor)", "CollisionFrame expected"},
        {"sc:SetCircle(ss)", "Circle2D expected"},
        {"frame.AddCollisionData(layer, {X = 1}, true)", "CollisionFrame expected"},
        {"map:GetCell(1, 0).MyTile = 3", "Tile expected"},
        {"map:GetCollidedCellsIDWithHotSpots(sc, 1)", "DynamicObject expected"},
    };
    for (const Case& c : wrong) {
        const std::string result = Results(L, c.chunk);
        EXPECT_NE(result.find(c.message), std::string::npos) << c.chunk << " gave " << result;
    }
    // Too few arguments and non-objects where the object may be left out do nothing.
    EXPECT_EQ(Results(L, "return engine:ObjectInCollision()"), "");
    // Each of these calls is tolerated. A non-object actor and a nil rectangle are ignored, and
    // GetCanCollid with no index returns nothing, so the joined text is empty.
    EXPECT_EQ(Results(L, "dyn:AddCollisionData(5); dyn:SetBoundingRectangle(nil); return dyn:GetCanCollid()"), "");

    // Handles to a cell, its tile and the static circle are saved in globals before their engine
    // objects are removed.
    Do("cell = map:GetCell(1, 0); tile = cell.MyTile; circleHeld = sc");
    collision.RemoveObject(circleId);
    collision.RemoveObject(mapId);
    // The layer's circle list is read fresh from the engine. After the removal, indexing it gives
    // nil and not an error.
    const Case dead[] = {
        {"return circleHeld:GetUserId()", "destroyed"},
        {"return cell:Id()", "destroyed"},
        {"return tile.isActivated", "destroyed"},
        {"return map:Width()", "destroyed"},
        {"return layer:GetCircles()[1]", ""},
    };
    for (const Case& c : dead) {
        const std::string result = Results(L, c.chunk);
        // An empty message marks a chunk that must succeed and give "nil".
        if (*c.message)
            EXPECT_NE(result.find(c.message), std::string::npos) << c.chunk << " gave " << result;
        else
            EXPECT_EQ(result, "nil") << c.chunk;
    }
    // A destroyed object given as an argument is refused as well.
    Do("frameHeld = frame");
    collision.RemoveObject(objectId);
    // The dynamic object is removed and the actor's contents deleted, so frameHeld and anim both
    // now refer to gone objects.
    actor.DeleteContents();
    EXPECT_NE(Results(L, "return frameHeld:SetBoundingRectangle(QuillRect())").find("destroyed"), std::string::npos);
    EXPECT_NE(Results(L, "actor:AddCollisionAnimation(anim)").find("destroyed"), std::string::npos);
}

TEST_F(CollisionTables, ScriptMadeObjectsBelongToTheScript)
{
    // A script-made DynamicObject that takes the fixture's actor gets its one circle.
    // GetCollisionActor is not a method, so it reads nil, and a new CollisionLayer() reports 1
    // circle.
    EXPECT_EQ(Results(L, "local o = DynamicObject()\no:SetCollisionThickness(3)\no:AddCollisionData(actor, 0, 0)\n"
                         "return #o:GetCircles(), o.GetCollisionActor, CollisionLayer():GetCirclesNumber()"),
              "1 nil 1");
    // A script-made tile map has width 0 before any data is read. CollisionEngine is not offered
    // as a constructor, so it reads nil.
    EXPECT_EQ(Results(L, "local m = CollisionTileMap()\nm:SetPosition({X = 1, Y = 2})\nreturn m:Width(), CollisionEngine"),
              "0 nil");
    // Collected with the state's garbage, without touching the engine's objects.
    Do("collectgarbage('collect'); collectgarbage('collect')");
    // After two collections the engine's own objects still answer: the dynamic object reports
    // false for type 0, and the layer still lists one circle.
    EXPECT_EQ(Results(L, "return dyn:GetCanCollid(0), #layer:GetCircles()"), "false 1");
}

} // namespace
