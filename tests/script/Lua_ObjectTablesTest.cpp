// The game object's script methods and those of the framework's kinds
// derived from it, called by real scripts on objects in a running level.

#include "framework/Framework_TestGame.h"

#include "ProgramCopy.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_Sound.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptValues.h"
#include "pal/PAL_Executable.h"
#include "renderer/Renderer_TestImages.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_LuaScriptHost.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_ScriptsFolder.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using namespace FrameworkTest;
using Quillworks::GameObject;
using Quillworks::Sprite;

// Texts from the script engine's error reporter. Cases clear it first, so a failure names that
// case's own error.
std::vector<std::string> g_errors;

// Error reporter that ignores the kind and keeps the text.
void Collect(Lua::ScriptEngine::ErrorKind, const char* text)
{
    g_errors.push_back(text);
}

// A started game with one layer, the script host installed and the
// value-table constructors defined for every script. Script files go to the
// Scripts folder beside a copy of the test program, where the game reads
// them.
class ScriptedKinds : public GameFixture {
protected:
    void SetUp() override
    {
        // Runs before the fixture's own setup, so everything below happens in the copy.
        ProgramCopy::RestartInCopy({});
        GameFixture::SetUp();
        // A skipped fixture returns before anything is installed.
        if (IsSkipped())
            return;
        g_errors.clear();
        Lua::LuaScriptHost::Install();
        Lua::ScriptEngine::SetErrorReporter(&Collect);
        Lua::ScriptEngine::SetScriptsFolder(std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Scripts\\");
        Lua::ScriptEngine::Init();
        L = Lua::ScriptEngine::GetLuaState();
        // CreatePoint, CreateVector and CreateColor return tables tagged with className. The same
        // tag marks the value tables that SaveNetworkData writes as "ttable" later.
        ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return { className = 'Point2D' } end\n"
                                   "function CreateVector() return { className = 'Vector2D' } end\n"
                                   "function CreateColor() return { className = 'Color' } end\n"),
                  0);
        folder = std::string(PAL::GetExecutableDirectory()) + "/Resources/Scripts/";
        // Run writes script files into this folder. mkdir -p also creates missing parents and
        // succeeds when the folder exists; the path is single-quoted for the shell.
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        // Level builder 0 gives the level one layer, reached later as LayerAt(0).
        factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Quillworks::Layer(0.0f)); };
        StartGame();
        // The game is started and run for two frames before any test body, so the layer exists
        // when tests add objects.
        FirstFrame();
        Frame();
    }
    void TearDown() override
    {
        // The game is torn down while the script host and reporter are still installed; both are
        // removed afterwards.
        GameFixture::TearDown();
        Lua::LuaScriptHost::Remove();
        Lua::ScriptEngine::SetErrorReporter(nullptr);
    }

    // Writes the body into a script file of its own and starts it on the
    // object, which goes into the layer unless it is in one already. The
    // body runs at once, up to its first wait.
    template <class T>
    T* Run(T* object, const std::string& body)
    {
        // ++scripts gives every call a new file (the third call writes kind3.lua), so a second Run
        // on one object never rewrites a file it already loaded.
        const std::string name = "kind" + std::to_string(++scripts) + ".lua";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the object loads it.
        std::ofstream(folder + name) << body;
        object->SetScriptFile(name.c_str());
        object->SetScriptEnabled(true);
        object->RunScript(true);
        // Only an object outside every layer is added, so Run can start a further script on an
        // object already placed.
        if (!object->GetLayer())
            LayerAt(0)->AddGameObject(object);
        return object;
    }

    // The script's global as a number (-1 when it is not one), a string
    // ("<type>" when it is not one) or a truth value.
    static double Number(GameObject* object, const char* name)
    {
        // Reads from the object's own Lua state, not the shared one. A result of -1 also stands
        // for "not a number", as for a global never set.
        lua_State* S = object->GetScript()->GetState();
        lua_getfield(S, LUA_GLOBALSINDEX, name);
        // lua_isnumber also accepts numeric strings, which lua_tonumber converts.
        const double value = lua_isnumber(S, -1) ? lua_tonumber(S, -1) : -1.0;
        lua_pop(S, 1);
        return value;
    }
    static std::string String(GameObject* object, const char* name)
    {
        lua_State* S = object->GetScript()->GetState();
        lua_getfield(S, LUA_GLOBALSINDEX, name);
        // Only real strings pass: a nil global reads "<nil>", a table "<table>" and a number
        // "<number>".
        const std::string value =
            lua_type(S, -1) == LUA_TSTRING ? lua_tostring(S, -1) : "<" + std::string(luaL_typename(S, -1)) + ">";
        lua_pop(S, 1);
        return value;
    }
    static bool Truth(GameObject* object, const char* name)
    {
        lua_State* S = object->GetScript()->GetState();
        lua_getfield(S, LUA_GLOBALSINDEX, name);
        // Follows Lua truth: only nil and false read false, so a missing global reads false and 0
        // reads true.
        const bool value = lua_toboolean(S, -1) != 0;
        lua_pop(S, 1);
        return value;
    }

    // Two animations of a 2 x 1 sheet: "walk" of two frames, "idle" of one.
    static Sprite::Animations Animations()
    {
        // Written once per process, because a function-local static is initialised on the first
        // call. The sheet is 64 x 32 pixels with every byte 255; split 2 x 1, it gives frames 32
        // pixels wide.
        static const std::string sheet =
            RendererTest::WritePng("script_sheet.png", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
        // walk has two frames with delays 0.1 and 0.2, so GetFrameDelay(0, 1) reads 0.2.
        Core::Pointer<Quillworks::SpriteAnimation> walk(
            new Quillworks::SpriteAnimation(sheet.c_str(), 2, 1, std::vector<float>{0.1f, 0.2f}));
        walk->SetName("walk");
        Core::Pointer<Quillworks::SpriteAnimation> idle(
            new Quillworks::SpriteAnimation(sheet.c_str(), 2, 1, 1, 0.5f));
        idle->SetName("idle");
        // walk becomes animation 0 and idle animation 1, the indices the sprite tests expect.
        return {walk, idle};
    }

    lua_State* L = nullptr;
    std::string folder;
    int scripts = 0;
};

// A script body, and the check run on its object straight after Run, before any further frame.
struct Case {
    const char* body;
    std::function<void(GameObject*)> check;
};

TEST_F(ScriptedKinds, GameObjectMethodsChangeAndReadTheObject)
{
    // Each case runs on a new game object and is checked straight after Run, so destruction and
    // later frames are still pending.
    const Case cases[] = {
        {"self:SetPosition({ X = 1, Y = 2 }) p = self:GetPosition()",
         [](GameObject* o) {
             EXPECT_EQ(o->GetPosition(), Math::Point2D(1, 2));
             // GetPosition hands the script a table, not a userdata.
             EXPECT_EQ(String(o, "p"), "<table>");
         }},
        {"self:SetPosition(3, 4) x, y = self:GetPositionX(), self:GetPositionY()",
         [](GameObject* o) {
             EXPECT_EQ(o->GetPosition(), Math::Point2D(3, 4));
             EXPECT_EQ(Number(o, "x"), 3);
             EXPECT_EQ(Number(o, "y"), 4);
         }},
        // One number is not a position.
        {"self:SetPosition(3, 4) self:SetPosition(7)",
         [](GameObject* o) { EXPECT_EQ(o->GetPosition(), Math::Point2D(3, 4)); }},
        {"self:SetPositionX(5) self:SetPositionY(6) self:SetOldPosition(8, 9) p = self:GetPosition() x = p.X",
         [](GameObject* o) {
             // SetOldPosition replaces the position set just before it, so (5, 6) gives way to (8,
             // 9).
             EXPECT_EQ(o->GetPosition(), Math::Point2D(8, 9));
             EXPECT_EQ(Number(o, "x"), 8);
         }},
        {"self:SetCenter({ X = 2, Y = 3 }) self:SetCenterY(4) c = self:GetCenter() x = c.X y = self:GetCenterY()",
         [](GameObject* o) {
             // SetCenterY changes only Y: (2, 3) becomes (2, 4).
             EXPECT_EQ(o->GetCenter(), Math::Point2D(2, 4));
             EXPECT_EQ(Number(o, "x"), 2);
             EXPECT_EQ(Number(o, "y"), 4);
         }},
        {"self:SetDirection({ X = 0, Y = 1 }) a = self:GetRotationAngle() d = self:GetDirection() dx = d.X",
         [](GameObject* o) {
             // Direction (0, 1) reads back as a rotation of 90 degrees, with a direction X of 0.
             EXPECT_NEAR(o->GetRotationAngle(), 90.0f, 1e-4f);
             EXPECT_NEAR(Number(o, "a"), 90.0, 1e-4);
             EXPECT_NEAR(Number(o, "dx"), 0.0, 1e-6);
         }},
        {"self:SetRotationAngle(180) self:SetOldRotationAngle(45) x = self:GetDirectionX()",
         [](GameObject* o) {
             // SetOldRotationAngle overrides the 180 just set. At 45 degrees, the direction X is
             // cos 45° ≈ 0.7071.
             EXPECT_EQ(o->GetRotationAngle(), 45.0f);
             EXPECT_NEAR(Number(o, "x"), 0.7071, 1e-4);
         }},
        {"self:SetScale(2, 3) self:SetScaleY(5) s = self:GetScale() x, y = s.X, self:GetScaleY()",
         [](GameObject* o) {
             // SetScaleY replaces only Y: (2, 3) becomes (2, 5).
             EXPECT_EQ(o->GetScaleX(), 2.0f);
             EXPECT_EQ(o->GetScaleY(), 5.0f);
             EXPECT_EQ(Number(o, "x"), 2);
             EXPECT_EQ(Number(o, "y"), 5);
         }},
        {"self:SetModulationColor({ R = 0.5, G = 0.25, B = 1, A = 0.75 }) self:SetModulationG(0.125)\n"
         "c = self:GetModulationColor() a = c.A g = self:GetModulationG()",
         [](GameObject* o) {
             EXPECT_EQ(o->GetModulationColor().r, 0.5f);
             // SetModulationG replaced only green; red and alpha keep the table's values.
             EXPECT_EQ(o->GetModulationColor().g, 0.125f);
             EXPECT_EQ(o->GetModulationColor().a, 0.75f);
             EXPECT_EQ(Number(o, "a"), 0.75);
             EXPECT_EQ(Number(o, "g"), 0.125);
         }},
        {"self:SetOpacity(0.5) self:SetZOrder(2) self:SetLifeTime(3) v = self:GetOpacity() + self:GetZOrder() + "
         "self:GetLifeTime()",
         [](GameObject* o) {
             EXPECT_EQ(o->GetOpacity(), 0.5f);
             EXPECT_EQ(o->GetZOrder(), 2.0f);
             EXPECT_EQ(o->GetLifeTime(), 3.0f);
             // The script reads the three values back and adds them: 0.5 + 2 + 3 = 5.5.
             EXPECT_EQ(Number(o, "v"), 5.5);
         }},
        {"self:SetName('bob') n = self:GetName() id = self:GetID()",
         [](GameObject* o) {
             EXPECT_EQ(o->GetName(), "bob");
             EXPECT_EQ(String(o, "n"), "bob");
             EXPECT_EQ(Number(o, "id"), o->GetID());
         }},
        {"self:SetVisible(false) v = self:GetVisible()",
         [](GameObject* o) {
             EXPECT_FALSE(o->GetVisible());
             EXPECT_FALSE(Truth(o, "v"));
         }},
        {"self:Destroy() d = self:IsDestroyed()",
         [](GameObject* o) {
             // Destroy only requests destruction, so within the same run IsDestroyed still reports
             // false.
             EXPECT_TRUE(o->IsDestroyRequested());
             EXPECT_FALSE(Truth(o, "d"));
         }},
        // Without a collision object or body: counts of 0, no results.
        {"n = self:GetNumberOfCollidedSprites(true) + self:GetNumberOfCollidedCircles() + self:GetCollisionId()\n"
         "c = self:ObjectInCollision() speed = self:GetSpeed()\n"
         "none = select('#', self:GetVelocity()) + select('#', self:GetCollidedTileMap(0, 1))\n"
         "    + select('#', self:GetCollidedSprite(0)) + select('#', self:GetCenterOfMass())\n"
         "o = self:GetCollisionObject() t = self:GetTileMapCollisionObject() l = self:GetLayer()",
         [](GameObject* o) {
             // The sum is 0 + 0 + 0: both counts and the collision id are 0.
             EXPECT_EQ(Number(o, "n"), 0);
             EXPECT_FALSE(Truth(o, "c"));
             EXPECT_EQ(Number(o, "speed"), 0);
             // Each select('#', ...) counts returned values, so 0 means none of the four calls
             // returned anything.
             EXPECT_EQ(Number(o, "none"), 0);
             EXPECT_EQ(String(o, "o"), "<nil>");
             EXPECT_EQ(String(o, "t"), "<nil>");
             // GetLayer gives nil in this first run, because Run adds the object to the layer only
             // after starting its script.
             EXPECT_EQ(String(o, "l"), "<nil>");
         }},
        // Outside a network session: the game's own devices, no owner.
        {"kb = self:GetNetworkKeyboard() mouse = self:GetNetworkMouse()\n"
         "any = kb:AnyKey() inside = mouse:IsInWindow()\n"
         "owners = select('#', self:GetNetworkOwner()) changed = self:ChangeNetworkOwner()",
         [](GameObject* o) {
             EXPECT_EQ(String(o, "kb"), "<userdata>");
             EXPECT_EQ(String(o, "mouse"), "<userdata>");
             EXPECT_FALSE(Truth(o, "any"));
             // GetNetworkOwner returns no value at all, and ChangeNetworkOwner returns false.
             EXPECT_EQ(Number(o, "owners"), 0);
             EXPECT_FALSE(Truth(o, "changed"));
         }},
        {"e = self:GetTileMapNewEntries_UsingBoundingRectangle(-1, -1, -1, 0, 0, 0)\n"
         "f = self:GetTileMapStaticEntries_UsingHotSpot(-1, -1, -1, -1, 0, 0)\n"
         "n = #e + #f m = select('#', self:GetTileMapNewEntries_UsingHotSpot(-1, -1, -1, -1, 0, 0))",
         [](GameObject* o) {
             // #e + #f is 0, so both tables are empty.
             EXPECT_EQ(Number(o, "n"), 0);
             // Six numbers where seven are required.
             EXPECT_EQ(Number(o, "m"), 0);
         }},
    };
    // Errors are cleared per case, so a failure message names this case. Each object is destroyed,
    // and a single Frame follows the loop.
    for (const Case& c : cases) {
        g_errors.clear();
        GameObject* object = Run(new GameObject(), c.body);
        c.check(object);
        EXPECT_TRUE(g_errors.empty()) << c.body << ": " << (g_errors.empty() ? "" : g_errors[0]);
        object->Destroy();
    }
    Frame();
}

TEST_F(ScriptedKinds, ObjectsAreHandedOverAsThemselves)
{
    // The support's first script only gives it a script state to push the rider into.
    GameObject* support = Run(new GameObject(), "x = 1");
    Sprite* rider = new Sprite(Animations());
    LayerAt(0)->AddGameObject(rider);
    // The rider is put in the layer and a frame runs before the support's script uses it.
    Frame();
    lua_State* S = support->GetScript()->GetState();
    rider->PushToScript(S);
    lua_setfield(S, LUA_GLOBALSINDEX, "rider");
    // The second script still sees the "rider" global set above. Indexes 1, -1, 1e300 and 0/0 must
    // all give nil, since only index 0 exists.
    Run(support, "self:Mount(rider)\n"
                 "count = self:GetMountsCount()\n"
                 "same = self:GetMount(0) == rider\n"
                 // A mounted sprite keeps every sprite method.
                 "frames = self:GetMount(0):GetFramesCount(0)\n"
                 "beyond = self:GetMount(1) or self:GetMount(-1) or self:GetMount(1e300) or self:GetMount(0 / 0)\n"
                 "mounted = rider:IsMounted() and rider:GetMountSupport() == self\n"
                 "layer = self:GetLayer()\n"
                 "self:UnMount(rider) after = self:GetMountsCount()\n");
    EXPECT_EQ(Number(support, "count"), 1);
    EXPECT_TRUE(Truth(support, "same"));
    // 2 is the frame count of walk, animation 0, read through GetMount(0) as a Sprite.
    EXPECT_EQ(Number(support, "frames"), 2);
    EXPECT_EQ(String(support, "beyond"), "<nil>");
    EXPECT_TRUE(Truth(support, "mounted"));
    EXPECT_EQ(String(support, "layer"), "<userdata>");
    EXPECT_EQ(Number(support, "after"), 0);
    EXPECT_FALSE(rider->IsMounted());
    // The streamed g_errors[0] is evaluated only when the expectation fails, which is when an
    // entry exists.
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

TEST_F(ScriptedKinds, WrongArgumentsAreScriptErrorsAndMissingOnesDoNothing)
{
    const char* const calls[] = {
        "self:SetPositionX('east')", "self:SetCenter(3)",  "self:SetModulationColor('red')",
        "self:Mount(5)",             "self:SetName({})",   "self:GetMount('first')",
        "self:AddForce(self)",       "self:SetScale(1, 'two')", "self:IsCollidedWithSprite({})",
    };
    // Each bad call is wrapped in pcall and counts one failure, so the caught errors never reach
    // the reporter.
    std::string body = "failed = 0\n";
    for (const char* call : calls)
        body += std::string("if not pcall(function() ") + call + " end) then failed = failed + 1 end\n";
    // Calls missing their arguments must return quietly: SetScale(4) leaves the scale at 1, and
    // Mount() mounts nothing.
    body += "self:SetPositionX() self:SetScale(4) self:Mount() self:SetName()\n"
            "quiet = select('#', self:GetMount())\n";
    GameObject* object = Run(new GameObject(), body);
    // sizeof(calls) / sizeof(calls[0]) is 9, one per bad call.
    EXPECT_EQ(Number(object, "failed"), static_cast<double>(sizeof(calls) / sizeof(calls[0])));
    EXPECT_EQ(Number(object, "quiet"), 0);
    EXPECT_EQ(object->GetScaleX(), 1.0f);
    EXPECT_EQ(object->GetMountsCount(), 0);
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

TEST_F(ScriptedKinds, AMethodOfAGoneObjectIsAScriptError)
{
    GameObject* target = Run(new GameObject(), "x = 1");
    // The watcher reads other on its first resume. After other is destroyed, it tries to set
    // other's position.
    GameObject* watcher = Run(new GameObject(), "Script.WaitFrame(1)\n"
                                                "ok, message = pcall(function() return other:GetPositionX() end)\n"
                                                "Script.WaitFrame(10)\n"
                                                "ok, message = pcall(function() other:SetPosition(1, 2) end)\n");
    lua_State* S = watcher->GetScript()->GetState();
    // Run executed the body only up to its first wait, so other is set before the line that reads
    // it runs.
    target->PushToScript(S);
    lua_setfield(S, LUA_GLOBALSINDEX, "other");
    // Two frames end the one-frame wait, and the read of a live object succeeds.
    Frame(2);
    EXPECT_TRUE(Truth(watcher, "ok"));
    target->Destroy();
    // Twelve frames cover the ten-frame wait, so the second pcall ran against the destroyed
    // target.
    Frame(12);
    EXPECT_FALSE(Truth(watcher, "ok"));
    EXPECT_NE(String(watcher, "message").find("destroyed"), std::string::npos) << String(watcher, "message");
}

TEST_F(ScriptedKinds, AScriptMovesItsSpriteOverSixtyFrames)
{
    Sprite* sprite = Run(new Sprite(Animations()), "for i = 1, 60 do\n"
                                                  "  local p = self:GetPosition()\n"
                                                  "  self:SetPosition(p.X + 2, p.Y - 1)\n"
                                                  "  Script.WaitFrame(1)\n"
                                                  "end\n"
                                                  "done = true\n");
    // Run executes iteration 1 at once, moving (0, 0) to (2, -1).
    EXPECT_EQ(sprite->GetPosition(), Math::Point2D(2, -1));
    Frame(30);
    // Each frame resumes one iteration. After 30 frames, 31 iterations have run, giving (2 × 31,
    // -31) = (62, -31).
    EXPECT_EQ(sprite->GetPosition(), Math::Point2D(62, -31));
    Frame(40);
    // Iteration 60 leaves (120, -60), and one more frame ends the loop and sets done; 40 frames
    // cover both.
    EXPECT_EQ(sprite->GetPosition(), Math::Point2D(120, -60));
    EXPECT_TRUE(Truth(sprite, "done"));
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

TEST_F(ScriptedKinds, SpriteMethodsChangeAndReadTheSprite)
{
    // SetFlipVertical() with no argument leaves the flag false. A negative animation speed reads
    // back as 0. Play(false) leaves the sprite not playing.
    const Case cases[] = {
        {"self:SetFlipHorizontal(true) self:SetFlipVertical() h, v = self:GetFlipHorizontal(), "
         "self:GetFlipVertical()",
         [](GameObject* o) {
             EXPECT_TRUE(static_cast<Sprite*>(o)->GetFlipHorizontal());
             EXPECT_TRUE(Truth(o, "h"));
             EXPECT_FALSE(Truth(o, "v"));
         }},
        {"self:SetAnimationSpeed(-2) s = self:GetAnimationSpeed() self:SetLoop(true) l = self:GetLoop()",
         [](GameObject* o) {
             EXPECT_EQ(static_cast<Sprite*>(o)->GetAnimationSpeed(), 0.0f);
             EXPECT_EQ(Number(o, "s"), 0);
             EXPECT_TRUE(Truth(o, "l"));
         }},
        {"self:Play() a = self:IsPlaying() self:Pause() b = self:IsPaused() self:Play(false) c = self:IsPlaying()",
         [](GameObject* o) {
             EXPECT_TRUE(Truth(o, "a"));
             EXPECT_TRUE(Truth(o, "b"));
             EXPECT_FALSE(Truth(o, "c"));
         }},
        {"self:SetCurrentAnimationName('idle', true) i = self:GetCurrentAnimationIndex()\n"
         "self:SetCurrentAnimationIndex(0) n = self:GetCurrentAnimationName() c = self:GetAnimationsCount()\n"
         "f = self:GetFramesCount(0) w = self:GetFrameWidth(1) d = self:GetFrameDelay(0, 1)\n"
         "self:SetCurrentFrameIndex(1) k = self:GetCurrentFrameIndex() self:GoToFirstFrame() j = "
         "self:GetCurrentFrameIndex()",
         [](GameObject* o) {
             // 'idle' is index 1, and index 0 is walk with 2 frames. The frame width of animation
             // 1 is 64 / 2 = 32. SetCurrentFrameIndex(1) followed by GoToFirstFrame gives 0.
             EXPECT_EQ(Number(o, "i"), 1);
             EXPECT_EQ(String(o, "n"), "walk");
             EXPECT_EQ(Number(o, "c"), 2);
             EXPECT_EQ(Number(o, "f"), 2);
             EXPECT_EQ(Number(o, "w"), 32);
             EXPECT_NEAR(Number(o, "d"), 0.2, 1e-6);
             EXPECT_EQ(Number(o, "k"), 1);
             EXPECT_EQ(Number(o, "j"), 0);
         }},
        {"self:SetHUDObject(true) h = self:IsHUDObject() self:SetCollisionActorIndex(3)\n"
         "self:SetCollisionDataColor({ R = 1, G = 0, B = 0, A = 1 }) r = self:GetCollisionDataColor().R\n"
         "self:SetVisibleBoundingRectangle(true) b = self:GetVisibleBoundingRectangle()\n"
         "nothing = select('#', self:IsInViewport('main')) outside = self:IsInViewport(7)",
         [](GameObject* o) {
             Sprite* s = static_cast<Sprite*>(o);
             EXPECT_TRUE(s->IsHUDObject());
             EXPECT_EQ(s->GetCollisionActorIndex(), 3);
             EXPECT_EQ(s->GetCollisionDataColor().r, 1.0f);
             EXPECT_EQ(Number(o, "r"), 1);
             EXPECT_TRUE(Truth(o, "b"));
             // IsInViewport with a name returns no value; with the number 7 it returns false.
             EXPECT_EQ(Number(o, "nothing"), 0);
             EXPECT_FALSE(Truth(o, "outside"));
         }},
    };
    for (const Case& c : cases) {
        g_errors.clear();
        Sprite* sprite = Run(new Sprite(Animations()), c.body);
        c.check(sprite);
        EXPECT_TRUE(g_errors.empty()) << c.body << ": " << (g_errors.empty() ? "" : g_errors[0]);
        sprite->Destroy();
    }
    Frame();
}

TEST_F(ScriptedKinds, TextSoundAndCameraMethodsChangeAndReadTheirObjects)
{
    struct KindCase {
        std::function<GameObject*()> make;
        const char* body;
        std::function<void(GameObject*)> check;
    };
    // Each maker returns a fresh object of one kind, and Run places it in the layer.
    const KindCase cases[] = {
        {[] { return new Quillworks::Text("", ""); },
         "self:SetText('score 10') t = self:GetText() self:SetHUDObject(true) h = self:IsHUDObject()",
         [](GameObject* o) {
             EXPECT_EQ(static_cast<Quillworks::Text*>(o)->GetText(), "score 10");
             EXPECT_EQ(String(o, "t"), "score 10");
             EXPECT_TRUE(Truth(o, "h"));
         }},
        {[] { return new Quillworks::Sound(); },
         "self:SetVolume(0.5) self:SetIntensity(4) self:SetLooping(true) self:SetPitch(2)\n"
         "v = self:GetVolume() i = self:GetIntensity() l = self:GetLooping() p = self:GetPitch()\n"
         "f = self:GetFileName() self:Play(true) playing = self:IsPlaying() self:Rewind() self:Stop()",
         [](GameObject* o) {
             Quillworks::Sound* s = static_cast<Quillworks::Sound*>(o);
             EXPECT_EQ(s->GetVolume(), 0.5f);
             EXPECT_EQ(s->GetIntensity(), 4.0f);
             EXPECT_TRUE(s->GetLooping());
             EXPECT_EQ(Number(o, "v"), 0.5);
             EXPECT_EQ(Number(o, "i"), 4);
             EXPECT_EQ(Number(o, "p"), 2);
             EXPECT_TRUE(Truth(o, "l"));
             // A Sound made without a file reports an empty file name.
             EXPECT_EQ(String(o, "f"), "");
             // No sound file: nothing to play.
             EXPECT_FALSE(Truth(o, "playing"));
         }},
        {[] { return new Quillworks::Camera(); },
         "self:SetFOV(60) f = self:GetFOV() self:MakeActiveListener() a = self:IsActiveListener()",
         [](GameObject* o) {
             Quillworks::Camera* c = static_cast<Quillworks::Camera*>(o);
             EXPECT_EQ(c->GetFOV(), 60.0f);
             EXPECT_EQ(Number(o, "f"), 60);
             EXPECT_TRUE(Truth(o, "a"));
             // MakeActiveListener makes this camera the one that Camera::GetActiveListener
             // returns.
             EXPECT_EQ(Quillworks::Camera::GetActiveListener(), c);
         }},
        // The particle system carries the game object's methods.
        {[] { return new Quillworks::ParticleSystem(); }, "self:SetPositionX(4) x = self:GetPositionX()",
         [](GameObject* o) {
             EXPECT_EQ(o->GetPositionX(), 4.0f);
             EXPECT_EQ(Number(o, "x"), 4);
         }},
    };
    for (const KindCase& c : cases) {
        g_errors.clear();
        GameObject* object = Run(c.make(), c.body);
        c.check(object);
        EXPECT_TRUE(g_errors.empty()) << c.body << ": " << (g_errors.empty() ? "" : g_errors[0]);
        object->Destroy();
    }
    Frame();
}

TEST_F(ScriptedKinds, ACloneKeepsItsKindAndStartsTheSourcesScript)
{
    // Constructor counts its runs in made, so the source ends with made = 1 and the copy has no
    // number at all. The source sets its z order to 1 before cloning, and the copy's run skips the
    // branch, as its nil "copy" shows.
    const char* const body = "function Constructor() made = (made or 0) + 1 end\n"
                             // The clone runs this too: only the source clones.
                             "if self:GetZOrder() == 0 then\n"
                             "  self:SetZOrder(1) copy = self:Clone() kind = copy:GetName()\n"
                             "end\n";
    struct CloneCase {
        std::function<GameObject*()> make;
        const char* className;
    };
    const CloneCase cases[] = {
        {[] { return new Sprite(Animations()); }, "Quillworks::Sprite"},
        {[] { return new Quillworks::Text("", ""); }, "Quillworks::Text"},
        {[] { return new Quillworks::Camera(); }, "Quillworks::Camera"},
    };
    for (const CloneCase& c : cases) {
        GameObject* source = c.make();
        source->SetName("master");
        Run(source, body);
        lua_State* S = source->GetScript()->GetState();
        lua_getfield(S, LUA_GLOBALSINDEX, "copy");
        // Turns the Lua handle on top of the stack back into the C++ object.
        GameObject* copy = Math::ScriptObjectAt<GameObject>(S, -1);
        lua_pop(S, 1);
        ASSERT_NE(copy, nullptr) << c.className;
        EXPECT_NE(copy, source);
        // The clone keeps the source's class; for example, a cloned Text reports
        // "Quillworks::Text".
        EXPECT_STREQ(copy->GetClassName(), c.className);
        // copy:GetName() gave "master", so the name carries over to the clone.
        EXPECT_EQ(String(source, "kind"), "master");
        ASSERT_NE(copy->GetScript(), nullptr) << c.className;
        // The copy's script ran the chunk with the copy as "self", without
        // "Constructor".
        lua_State* C = copy->GetScript()->GetState();
        lua_getfield(C, LUA_GLOBALSINDEX, "self");
        EXPECT_EQ(Math::ScriptObjectAt<GameObject>(C, -1), copy);
        lua_pop(C, 1);
        EXPECT_EQ(Number(copy, "made"), -1);
        EXPECT_EQ(Number(source, "made"), 1);
        EXPECT_EQ(String(copy, "copy"), "<nil>");
        // The copy is placed in the layer before both are destroyed and a frame runs.
        LayerAt(0)->AddGameObject(copy);
        source->Destroy();
        copy->Destroy();
        Frame();
    }
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

TEST_F(ScriptedKinds, ACloneFindsClonesOfTheManagedObjectsUnderTheirNames)
{
    Sprite* source = Run(new Sprite(Animations()), "x = 1");
    GameObject* thing = new GameObject();
    thing->SetName("thing");
    lua_State* S = source->GetScript()->GetState();
    thing->PushToScript(S);
    lua_setfield(S, LUA_GLOBALSINDEX, "thing");
    // The clone's script receives its copy of the managed object as the global "pal", so its
    // palName reads "thing".
    Run(source, "if self:GetZOrder() == 0 then\n"
                "  self:SetZOrder(1) self:AddManagedObject(thing, 'pal') copy = self:Clone()\n"
                "end\n"
                "palName = pal and pal:GetName()\n");
    lua_getfield(S, LUA_GLOBALSINDEX, "copy");
    Sprite* copy = Math::ScriptObjectAt<Sprite>(S, -1);
    lua_pop(S, 1);
    ASSERT_NE(copy, nullptr);
    // Each side manages exactly one object: the source manages thing, the clone its own copy of
    // it.
    EXPECT_EQ(source->GetManagedObjectsCount(), 1);
    EXPECT_EQ(copy->GetManagedObjectsCount(), 1);
    lua_State* C = copy->GetScript()->GetState();
    lua_getfield(C, LUA_GLOBALSINDEX, "pal");
    GameObject* pal = Math::ScriptObjectAt<GameObject>(C, -1);
    lua_pop(C, 1);
    ASSERT_NE(pal, nullptr);
    // The clone's "pal" is a different object that carries thing's name.
    EXPECT_NE(pal, thing);
    EXPECT_EQ(String(copy, "palName"), "thing");
    // The source's own script knows the object only under the name it gave.
    EXPECT_EQ(String(source, "palName"), "<nil>");
    LayerAt(0)->AddGameObject(copy);
    copy->Destroy();
    Frame();
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

TEST_F(ScriptedKinds, AScriptStartsAnotherObjectsScriptAndManagesObjects)
{
    const std::string file = "started.lua";
    // Written directly, not through Run, so the starter's script can name it. Its Constructor
    // marks the run by setting built.
    std::ofstream(folder + file) << "function Constructor() built = true end\n";
    GameObject* other = new GameObject();
    LayerAt(0)->AddGameObject(other);
    GameObject* starter = Run(new GameObject(), "x = 1");
    lua_State* S = starter->GetScript()->GetState();
    other->PushToScript(S);
    lua_setfield(S, LUA_GLOBALSINDEX, "other");
    // Adding the same object again without a name leaves the managed count at 1.
    Run(starter, "other:SetScript('" + file + "') other:RunScript()\n"
                 "self:AddManagedObject(other, 'pal') self:AddManagedObject(other)\n");
    ASSERT_NE(other->GetScript(), nullptr);
    EXPECT_EQ(other->GetScriptFile(), file.c_str());
    // built being true shows that the other object's Constructor ran in that object's own state.
    EXPECT_TRUE(Truth(other, "built"));
    EXPECT_EQ(starter->GetManagedObjectsCount(), 1);
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

// The values a script adds to its object's network record, in the record's
// own encoding, and read back on the other side.
TEST_F(ScriptedKinds, NetworkDataTravelsInTheObjectsRecord)
{
    Sprite* sender = Run(new Sprite(Animations()), "x = 1");
    Core::MemoryFile record;
    sender->SetNetworkStream(&record);
    Run(sender, "self:SaveNetworkData(1, 'a', true)");
    Core::MemoryFile expected;
    // The record holds a count of 3, then each value as a type tag followed by the value: "tnum"
    // with a double, "string" with the text, "tbool" with the flag.
    expected << 3u << "tnum" << 1.0 << "string" << "a" << "tbool" << true;
    ASSERT_EQ(record.GetBuffer().GetSize(), expected.GetBuffer().GetSize());
    // Sizes and bytes must match exactly, which pins down the byte layout of the encoding.
    EXPECT_EQ(std::memcmp(record.GetBuffer().GetData(), expected.GetBuffer().GetData(), expected.GetBuffer().GetSize()), 0);

    Core::MemoryFile colour;
    sender->SetNetworkStream(&colour);
    Run(sender, "self:SaveNetworkData({ className = 'Color', R = 0.5, G = 0.25, B = 1, A = 0 })");
    Core::MemoryFile colourExpected;
    // A className table travels as "ttable", with its class name and R, G, B, A as doubles; only
    // the size is compared.
    colourExpected << 1u << "ttable" << "Color" << 0.5 << 0.25 << 1.0 << 0.0;
    EXPECT_EQ(colour.GetBuffer().GetSize(), colourExpected.GetBuffer().GetSize());

    // Round trip, with values that cannot travel arriving as nil in their place.
    Core::MemoryFile both;
    sender->SetNetworkStream(&both);
    // print cannot be encoded yet still takes a slot, so 4 values come back with nil in second
    // place.
    Run(sender, "self:SaveNetworkData(2.5, print, { className = 'Point2D', X = 3, Y = 4 }, 'end')");
    sender->SetNetworkStream(nullptr);
    Core::MemoryFile incoming(both.GetBuffer().GetData(), both.GetBuffer().GetSize());
    Quillworks::Text* receiver = new Quillworks::Text("", "");
    receiver->SetNetworkStream(&incoming);
    Run(receiver, "n = select('#', self:LoadNetworkData())\n");
    EXPECT_EQ(Number(receiver, "n"), 4);
    // A fresh reader over the same bytes, since the first load read through incoming.
    Core::MemoryFile again(both.GetBuffer().GetData(), both.GetBuffer().GetSize());
    receiver->SetNetworkStream(&again);
    Run(receiver, "a, f, p, e = self:LoadNetworkData() y = p.Y k = p.className");
    EXPECT_EQ(Number(receiver, "a"), 2.5);
    EXPECT_EQ(String(receiver, "f"), "<nil>");
    EXPECT_EQ(Number(receiver, "y"), 4);
    EXPECT_EQ(String(receiver, "k"), "Point2D");
    EXPECT_EQ(String(receiver, "e"), "end");

    // A peer's count its record cannot hold is refused; a record cut short
    // gives what it holds.
    Core::MemoryFile hostile;
    // A count of 0xFFFFFFFF followed by one value: the load refuses it and returns nothing.
    hostile << 0xFFFFFFFFu << "tnum" << 7.0;
    Core::MemoryFile hostileIn(hostile.GetBuffer().GetData(), hostile.GetBuffer().GetSize());
    receiver->SetNetworkStream(&hostileIn);
    Run(receiver, "n = select('#', self:LoadNetworkData())");
    EXPECT_EQ(Number(receiver, "n"), 0);
    Core::MemoryFile shortRecord;
    // A count of 3, but only one full value followed by a "string" tag without its text, so the
    // load returns the one value.
    shortRecord << 3u << "tnum" << 7.0 << "string";
    Core::MemoryFile shortIn(shortRecord.GetBuffer().GetData(), shortRecord.GetBuffer().GetSize());
    receiver->SetNetworkStream(&shortIn);
    Run(receiver, "n = select('#', self:LoadNetworkData())");
    EXPECT_EQ(Number(receiver, "n"), 1);

    // Outside a record both do nothing.
    receiver->SetNetworkStream(nullptr);
    // Neither call raises an error without a stream, which the empty g_errors check below
    // confirms.
    Run(receiver, "n = select('#', self:LoadNetworkData()) self:SaveNetworkData(1)");
    EXPECT_EQ(Number(receiver, "n"), 0);
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

// One circle of radius 10 and user id 1; the game owns the actor.
Collision2D::DynamicObject* CircleShape(Quillworks::Game* game)
{
    // The actor is built once per game and reused, so later shapes take collision asset 0 as well.
    if (game->GetCollisionAssets().empty()) {
        Collision2D::CollisionActor* actor = new Collision2D::CollisionActor();
        Collision2D::CollisionAnimation* animation = new Collision2D::CollisionAnimation();
        Collision2D::CollisionFrame* frame = new Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::QuillRect(10, -10, 10, -10), true);
        // The third argument, 1, is the user id that IsMyCircleCollided and
        // IsCollidedWithSpriteCircle test.
        frame->AddCircle(Math::Point2D(0, 0), 10.0f, 1, true);
        animation->AddCollisionFrame(frame);
        actor->AddCollisionAnimation(animation);
        game->AddCollisionAssets(actor);
    }
    Collision2D::DynamicObject* object = new Collision2D::DynamicObject();
    object->AddCollisionData(game->GetCollisionAssets()[0], 0, 0);
    object->SetCollisionType(1);
    object->SetCanCollid(0, true);
    return object;
}

TEST_F(ScriptedKinds, AScriptReadsTheCollisionsOfItsSprite)
{
    const int layerId = LayerAt(0)->GetCollisionLayerId();
    game->GetCollisionEngine()->SetLayerGrid(layerId, Math::Point2D(0, 0), 400, 400, 100);
    GameObject* right = new GameObject();
    right->SetName("right");
    // right sits 60 to the right of left's start. Circles of radius 10 touch once the centres are
    // 20 apart, which happens after 8 steps of 5 (100 + 40 = 140).
    right->SetPosition(160.0f, 100.0f);
    right->AddCollision(CircleShape(game.Get()), static_cast<uint8_t>(layerId));
    LayerAt(0)->AddGameObject(right);

    Sprite* left = Run(new Sprite(Animations()), "x = 1");
    left->SetPosition(100.0f, 100.0f);
    lua_State* S = left->GetScript()->GetState();
    // A second circle shape, for the script to attach to the sprite.
    CircleShape(game.Get())->PushToScript(S);
    lua_setfield(S, LUA_GLOBALSINDEX, "shape");
    lua_pushinteger(S, layerId);
    lua_setfield(S, LUA_GLOBALSINDEX, "layerId");
    // The loop stops at the first frame the sprites collide and reads the results while the
    // contact lasts. IsMyCircleCollided(2) is false because the shape carries only user id 1.
    Run(left, "self:AddCollision(shape, layerId)\n"
              "id = self:GetCollisionId() held = type(self:GetCollisionObject())\n"
              "for i = 1, 30 do\n"
              "  self:SetPositionX(self:GetPositionX() + 5)\n"
              "  Script.WaitFrame(1)\n"
              "  if self:IsCollidedWithSprite('right', true) then\n"
              "    n = self:GetNumberOfCollidedSprites(true)\n"
              "    otherName = self:GetCollidedSprite(0, true):GetName()\n"
              "    touching = self:ObjectInCollision()\n"
              "    theirs = self:IsCollidedWithSpriteCircle(1) and not self:IsCollidedWithSpriteCircle(2)\n"
              "    mine = self:IsMyCircleCollided(1) and self:IsMyCircleCollided(1, 1)\n"
              "    notMine = self:IsMyCircleCollided(2)\n"
              "    beyond = self:GetCollidedSprite(n, true) or self:GetCollidedSprite(-1e300, true)\n"
              "    break\n"
              "  end\n"
              "end\n"
              "self:RemoveCollision() after = self:GetCollisionId()\n");
    EXPECT_NE(Number(left, "id"), 0);
    EXPECT_EQ(String(left, "held"), "userdata");
    // 31 frames cover the 30 waits, so the loop and the removal after it have finished.
    Frame(31);
    EXPECT_GE(Number(left, "n"), 1);
    EXPECT_EQ(String(left, "otherName"), "right");
    EXPECT_TRUE(Truth(left, "touching"));
    EXPECT_TRUE(Truth(left, "theirs"));
    EXPECT_TRUE(Truth(left, "mine"));
    EXPECT_FALSE(Truth(left, "notMine"));
    // GetCollidedSprite(n) is one past the last entry and -1e300 lies below the first, so both
    // give nil.
    EXPECT_EQ(String(left, "beyond"), "<nil>");
    EXPECT_EQ(Number(left, "after"), 0);
    EXPECT_EQ(left->GetCollisionId(), 0u);
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

// A dynamic object that a script made is the engine's once a game object
// holds it: the script letting go of it frees nothing, removing it does.
TEST_F(ScriptedKinds, TheEngineTakesOverADynamicObjectThatAScriptMade)
{
    GameObject* object = Run(new GameObject(), "x = 1");
    lua_State* S = object->GetScript()->GetState();
    lua_pushinteger(S, LayerAt(0)->GetCollisionLayerId());
    lua_setfield(S, LUA_GLOBALSINDEX, "layerId");
    // made is local to the do block, so once the block ends only the game object holds the dynamic
    // object when the two collections run.
    Run(object, "do\n"
                "  local made = DynamicObject()\n"
                "  self:AddCollision(made, layerId)\n"
                "  again = pcall(function() self:AddCollision(self:GetCollisionObject(), layerId) end)\n"
                "end\n"
                "collectgarbage() collectgarbage()\n"
                "held = self:GetCollisionObject()\n"
                "alive = pcall(function() return held:GetCanCollid(0) end)\n"
                "self:RemoveCollision()\n"
                "gone, message = pcall(function() return held:GetCanCollid(0) end)\n");
    // Adding the object it already holds raises an error, caught by pcall.
    EXPECT_FALSE(Truth(object, "again"));
    EXPECT_TRUE(Truth(object, "alive"));
    // RemoveCollision frees the object, so the kept handle reports "destroyed".
    EXPECT_FALSE(Truth(object, "gone"));
    EXPECT_NE(String(object, "message").find("destroyed"), std::string::npos) << String(object, "message");
    EXPECT_EQ(object->GetCollisionId(), 0u);
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

TEST_F(ScriptedKinds, PhysicsThroughTheScript)
{
    // The second AddPhysicalProperties fails because the object already has a body. SetSpeed(3)
    // keeps the direction of the velocity (0, 2), giving (0, 3).
    GameObject* object = Run(new GameObject(), "mass = self:GetMassProperties()\n"
                                               "first = self:AddPhysicalProperties(mass, 0)\n"
                                               "second = self:AddPhysicalProperties(mass, 0)\n"
                                               "a = self:SetVelocity({ X = 0, Y = 2 })\n"
                                               "b = self:SetSpeed(3)\n"
                                               "v = self:GetVelocity() vy = v.Y speed = self:GetSpeed()\n"
                                               "id = self:GetPhysicsId()\n");
    EXPECT_TRUE(Truth(object, "first"));
    EXPECT_FALSE(Truth(object, "second"));
    EXPECT_TRUE(Truth(object, "a"));
    EXPECT_TRUE(Truth(object, "b"));
    EXPECT_NEAR(Number(object, "vy"), 3.0, 1e-4);
    EXPECT_NEAR(Number(object, "speed"), 3.0, 1e-4);
    EXPECT_EQ(Number(object, "id"), object->GetPhysicsId());
    EXPECT_NE(object->GetPhysicsId(), 0);
    // Removing the body zeroes the physics id, after which GetSpeed reads 0 and GetVelocity
    // returns nothing.
    Run(object, "self:RemovePhysicalProperties() s = self:GetSpeed() n = select('#', self:GetVelocity())");
    EXPECT_EQ(object->GetPhysicsId(), 0);
    EXPECT_EQ(Number(object, "s"), 0);
    EXPECT_EQ(Number(object, "n"), 0);
    EXPECT_TRUE(g_errors.empty()) << g_errors[0];
}

} // namespace
