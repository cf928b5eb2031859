#include "ProgramCopy.h"
#include "RegressFiles.h"
#include "framework/Framework_TestGame.h"

#include "core/Core_ScriptObjectRegistry.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_ScriptValues.h"
#include "pal/PAL_Executable.h"
#include "script/Lua_Binder.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_LuaScriptHost.h"
#include "script/Lua_ScriptEngine.h"
#include "script/Lua_ScriptErrors.h"
#include "script/Lua_ScriptLimits.h"
#include "script/Lua_ScriptsFolder.h"
#include "script/Lua_SharedState.h"

#include <lua.hpp>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#if defined(QUILL_TEST_UNDER_ASAN)
// The sanitizer's allocator counts what it hands out (GCC ships no header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace FrameworkTest;
using Quillworks::GameObject;

std::vector<std::string> g_errors;

void Collect(Lua::ScriptEngine::ErrorKind, const char* text)
{
    g_errors.push_back(text);
}

// Bytes the process holds from its heap, by the allocator's count.
std::size_t HeapInUse()
{
#if defined(QUILL_TEST_UNDER_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Stand-ins for the game object's own methods, enough to move it.
int MoveX(lua_State* L)
{
    GameObject* self = Math::CheckScriptObject<GameObject>(L, 1);
    Math::Vector2D position = self->GetPosition();
    position.x += static_cast<float>(luaL_checknumber(L, 2));
    self->SetPosition(position);
    return 0;
}

int GetX(lua_State* L)
{
    lua_pushnumber(L, Math::CheckScriptObject<GameObject>(L, 1)->GetPosition().x);
    return 1;
}

const luaL_Reg kMethods[] = {{"MoveX", MoveX}, {"GetX", GetX}, {nullptr, nullptr}};

// A started game with one layer and the script host installed; script
// files go to the Scripts folder beside a copy of the test program, where
// the game reads them.
class ScriptedObjects : public GameFixture {
protected:
    void SetUp() override
    {
        ProgramCopy::RestartInCopy({});
        GameFixture::SetUp();
        if (IsSkipped())
            return;
        g_errors.clear();
        Lua::LuaScriptHost::Install();
        Lua::ScriptEngine::SetErrorReporter(&Collect);
        Lua::ScriptEngine::SetScriptsFolder(std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Scripts\\");
        Lua::ScriptEngine::Init();
        lua_State* L = Lua::ScriptEngine::GetLuaState();
        Lua::RegisterScriptClass(L, "GameObject", kMethods);
        ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return { className = 'Point2D' } end\n"
                                   "function CreateVector() return { className = 'Vector2D' } end\n"),
                  0);
        folder = std::string(PAL::GetExecutableDirectory()) + "/Resources/Scripts/";
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Quillworks::Layer(0.0f)); };
        StartGame();
        FirstFrame();
        Frame();
    }
    // Adds the object and leaves scripts `room` bytes above what they hold
    // once it has had a frame.
    GameObject* AddWithRoom(GameObject* object, std::size_t room)
    {
        LayerAt(0)->AddGameObject(object);
        Frame();
        g_errors.clear();
        lua_gc(Lua::ScriptEngine::GetLuaState(), LUA_GCCOLLECT, 0);
        Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::GetMemoryInUse() + room);
        return object;
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        Lua::LuaScriptHost::Remove();
        Lua::ScriptEngine::SetErrorReporter(nullptr);
    }
    // The file's name under the Scripts folder.
    std::string Script(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + name) << text;
        return name;
    }
    GameObject* Scripted(const std::string& file, GameObject* object = new GameObject())
    {
        object->SetScriptFile(file.c_str());
        object->SetScriptEnabled(true);
        object->RunScript(true);
        LayerAt(0)->AddGameObject(object);
        return object;
    }
    double Global(GameObject* object, const char* name)
    {
        lua_State* L = object->GetScript()->GetState();
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
        lua_pop(L, 1);
        return value;
    }

    std::string folder;
};

TEST_F(ScriptedObjects, AScriptMovesItsObjectFrameByFrame)
{
    GameObject* object = Scripted(Script("mover.lua", "for i = 1, 60 do self:MoveX(1) Script.WaitFrame(1) end"));
    EXPECT_EQ(object->GetPosition().x, 1.0f);
    Frame(30);
    EXPECT_EQ(object->GetPosition().x, 31.0f);
    Frame(40);
    EXPECT_EQ(object->GetPosition().x, 60.0f);
    EXPECT_TRUE(g_errors.empty());
}

// Spaces and ':' are characters of a file name like any other.
TEST_F(ScriptedObjects, ScriptsNamedWithSpacesOrColonsRun)
{
    for (const char* name : {"boss fight.lua", "Level 1: intro.lua", "c:ai.lua"}) {
        GameObject* object = Scripted(Script(name, "self:MoveX(1)"));
        EXPECT_EQ(object->GetPosition().x, 1.0f) << name;
    }
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(ScriptedObjects, TimeWaitsFollowTheFrameTime)
{
    // Fixed steps of 1/60 s: the script wakes when its summed time reaches
    // the mark, never by the clock on the wall.
    GameObject* object = Scripted(Script("timer.lua", "Script.WaitSeconds(0.5) self:MoveX(1) Script.WaitTime(1.0) self:MoveX(1)"));
    int first = -1;
    int second = -1;
    for (int frame = 1; frame <= 90 && second < 0; ++frame) {
        Frame();
        if (first < 0 && object->GetPosition().x >= 1.0f)
            first = frame;
        if (object->GetPosition().x >= 2.0f)
            second = frame;
    }
    // The float sum of n steps of 1/60 first reaches the mark here.
    auto expected = [](float mark) {
        float elapsed = 0.0f;
        int n = 0;
        while (elapsed < mark) {
            elapsed += kStep;
            ++n;
        }
        return n;
    };
    EXPECT_EQ(first, expected(0.5f));
    EXPECT_EQ(second, expected(1.0f));
}

TEST_F(ScriptedObjects, OwnersOfOneFileShareItsChunkAndNotTheirGlobals)
{
    const std::string file = Script("counter.lua", "count = 0\n"
                                                   "function Update(dt) count = count + 1 end\n"
                                                   "function Constructor() made = (made or 0) + 1 end\n");
    GameObject* a = Scripted(file);
    GameObject* b = Scripted(file);
    ASSERT_NE(a->GetScript(), nullptr);
    ASSERT_NE(b->GetScript(), nullptr);
    EXPECT_EQ(a->GetScript()->GetChunk(), b->GetScript()->GetChunk());
    EXPECT_FALSE(a->GetScript()->GetName().empty());
    EXPECT_TRUE(b->GetScript()->GetName().empty());
    Frame(3);
    EXPECT_EQ(Global(a, "count"), 3);
    EXPECT_EQ(Global(b, "count"), 3);
    EXPECT_EQ(Global(a, "made"), 1);

    // A clone starts from the chunk in a coroutine of its own, without
    // "Constructor".
    GameObject* clone = static_cast<GameObject*>(a->Clone());
    clone->RunScript(false);
    LayerAt(0)->AddGameObject(clone);
    ASSERT_NE(clone->GetScript(), nullptr);
    EXPECT_NE(clone->GetScript(), a->GetScript());
    EXPECT_NE(clone->GetScript()->GetState(), a->GetScript()->GetState());
    EXPECT_EQ(clone->GetScript()->GetChunk(), a->GetScript()->GetChunk());
    Frame(2);
    EXPECT_EQ(Global(clone, "count"), 2);
    EXPECT_LT(Global(clone, "made"), 0);
    EXPECT_EQ(Global(a, "count"), 5);
}

TEST_F(ScriptedObjects, BrokenOrRefusedScriptsAreReportedAndTheGameGoesOn)
{
    struct BrokenCase {
        std::string file;
        std::string expected;
    };
    const BrokenCase cases[] = {
        {Script("syntax.lua", "x = 1\nif then\n"), "syntax.lua:2:"},
        {Script("runtime.lua", "\n\nlocal t = nil\nt.x = 1\n"), "runtime.lua:4:"},
        {"missing.lua", "missing.lua"},
        {"../syntax.lua", "plain file name"},
        // Ends in the scripts folder again, but climbs out of it first.
        {"..\\..\\Resources\\Scripts\\syntax.lua", "plain file name"},
    };
    for (const BrokenCase& c : cases) {
        g_errors.clear();
        GameObject* object = Scripted(c.file);
        Frame(2);
        ASSERT_EQ(g_errors.size(), 1u) << c.file;
        EXPECT_NE(g_errors[0].find(c.expected), std::string::npos) << g_errors[0];
        object->Destroy();
    }
    Frame(2);
}

TEST_F(ScriptedObjects, TouchingAnObjectThatIsGoneIsAScriptError)
{
    GameObject* target = Scripted(Script("target.lua", "x = 1"));
    GameObject* watcher = Scripted(Script("watcher.lua", "other = nil\n"
                                                         "Script.WaitFrame(1)\n"
                                                         "while true do\n"
                                                         "  if other then seen = other:GetX() end\n"
                                                         "  Script.WaitFrame(1)\n"
                                                         "end\n"));
    lua_State* L = watcher->GetScript()->GetState();
    target->PushToScript(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "other");
    Frame(2);
    EXPECT_EQ(Global(watcher, "seen"), 0);
    target->Destroy();
    Frame(3);
    // The body's next call raised the error.
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_NE(g_errors[0].find("destroyed"), std::string::npos) << g_errors[0];
    EXPECT_NE(g_errors[0].find("watcher.lua:4:"), std::string::npos) << g_errors[0];
    Frame(2);
}

TEST_F(ScriptedObjects, EmitterPositionsComeFromTheScriptOrStayPut)
{
    struct EmitterCase {
        const char* body;
        bool used;
    };
    const EmitterCase cases[] = {
        {"function GetPositionAndDirection(t) local p = CreatePoint() p.X = t p.Y = 2\n"
         "local v = CreateVector() v.X = 0 v.Y = 1 return p, v end",
         true},
        {"function GetPositionAndDirection(t) return 1, 2 end", false},
        {"function GetPositionAndDirection(t) return { X = 'a', Y = 1 }, {} end", false},
        {"function GetPositionAndDirection(t) error('no') end", false},
        {"x = 1", false},
    };
    for (const EmitterCase& c : cases) {
        Core::Pointer<Quillworks::ParticleEmitter> emitter(new Quillworks::ParticleEmitter());
        emitter->SetScript(Script("emitter.lua", c.body).c_str());
        emitter->RunScript();
        ASSERT_NE(emitter->GetScript(), nullptr);
        const int top = lua_gettop(emitter->GetScript()->GetState());
        Math::Point2D position(-1.0f, -1.0f);
        Math::Vector2D direction(-1.0f, -1.0f);
        for (int i = 0; i < 100; ++i)
            emitter->GetPositionAndDirection(0.5f, position, direction);
        EXPECT_EQ(position.x, c.used ? 0.5f : -1.0f) << c.body;
        EXPECT_EQ(direction.y, c.used ? 1.0f : -1.0f) << c.body;
        EXPECT_EQ(lua_gettop(emitter->GetScript()->GetState()), top) << c.body;
    }
}

// Like every hook, the constructor is not called while the body waits.
TEST_F(ScriptedObjects, NoHookRunsWhileTheBodyWaits)
{
    GameObject* waiting = Scripted(Script("waits.lua", "function Constructor() made = 1 end\nScript.WaitFrame(1)"));
    GameObject* running = Scripted(Script("runs.lua", "function Constructor() made = 1 end"));
    EXPECT_LT(Global(waiting, "made"), 0);
    EXPECT_EQ(Global(running, "made"), 1);
    Frame(2);
    EXPECT_TRUE(g_errors.empty());
}

// The object a memory case calls "master".
GameObject* NewSprite()
{
    return new Quillworks::Sprite();
}

GameObject* NewText()
{
    return new Quillworks::Text();
}

// What the engine keeps for a script counts against the scripts' memory:
// names it hands over, every object its clones make, and the strings it
// gives objects to keep. Each run ends in the memory error at its line,
// with the heap grown by less than half as much again as the room the
// scripts had.
TEST_F(ScriptedObjects, WhatObjectsKeepForScriptsEndsAtTheirMemoryCeiling)
{
    struct MemoryCase {
        const char* name;
        const char* body;
        const char* place;
        GameObject* (*master)();
    };
    const MemoryCase cases[] = {
        {"many names",
         "Script.WaitFrame(1)\n"
         "local name = string.rep('n', 65536)\n"
         "for i = 1, 1536 do self:AddManagedObject(master, name) end\n",
         ":3:", NewSprite},
        {"clones of a named object",
         "Script.WaitFrame(1)\n"
         "master:SetName(string.rep('n', 65536)) kept = {}\n"
         "for i = 1, 1536 do kept[i] = master:Clone() end\n",
         ":3:", NewSprite},
        {"a clone of an object managing others",
         "Script.WaitFrame(1)\n"
         "if self:GetZOrder() == 0 then\n"
         "  self:SetZOrder(1) master:SetName(string.rep('m', 65536))\n"
         "  for i = 1, 240 do self:AddManagedObject(master:Clone(), 'm' .. i) end\n"
         "  kept = {} for i = 1, 8 do kept[i] = self:Clone() end\n"
         "end\n",
         ":5:", NewSprite},
        {"clones renamed to long names",
         "Script.WaitFrame(1)\n"
         "local name = string.rep('r', 65536) kept = {}\n"
         "for i = 1, 1536 do kept[i] = master:Clone() kept[i]:SetName(name) end\n",
         ":3:", NewSprite},
        {"clones given long texts",
         "Script.WaitFrame(1)\n"
         "local text = string.rep('t', 65536) kept = {}\n"
         "for i = 1, 1536 do kept[i] = master:Clone() kept[i]:SetText(text) end\n",
         ":3:", NewText},
        // Drawing keeps quads for every character.
        {"drawn clones given texts",
         "Script.WaitFrame(1)\n"
         "local text = string.rep('q', 16384)\n"
         "for i = 1, 64 do local c = master:Clone() c:SetText(text) self:GetLayer():AddGameObject(c) end\n",
         ":3:", NewText},
    };
    Quillworks::Camera* camera = new Quillworks::Camera(45.0f);
    LayerAt(0)->AddGameObject(camera);
    Quillworks::Viewport* view = new Quillworks::Viewport(0, 0, 64, 48);
    view->SetCamera(camera);
    CurrentLevel()->AddViewport(view);
    const std::size_t room = std::size_t(32) << 20;
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* master = AddWithRoom(c.master(), room);
        const std::size_t before = HeapInUse();
        const std::string file = Script("keeps.lua", c.body);
        GameObject* object = Scripted(file, new Quillworks::Sprite());
        lua_State* L = object->GetScript()->GetState();
        master->PushToScript(L);
        lua_setfield(L, LUA_GLOBALSINDEX, "master");
        Frame(2);
        const std::size_t grown = HeapInUse() - before;
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_NE(g_errors[0].find(file + c.place), std::string::npos) << g_errors[0];
        EXPECT_NE(g_errors[0].find("memory"), std::string::npos) << g_errors[0];
        EXPECT_LT(grown, room + room / 2) << grown;
        std::vector<GameObject*> left;
        LayerAt(0)->GetGameObjects(left);
        for (GameObject* made : left)
            if (made != camera)
                made->Destroy();
        Frame(2);
        lua_gc(Lua::ScriptEngine::GetLuaState(), LUA_GCCOLLECT, 0);
        Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::kDefaultMemoryCeiling);
        g_errors.clear();
    }
    GameObject* after = Scripted(Script("after.lua", "for i = 1, 3 do self:MoveX(1) Script.WaitFrame(1) end"));
    Frame(3);
    EXPECT_EQ(after->GetPosition().x, 3.0f);
    EXPECT_TRUE(g_errors.empty());
}

// A value a script sets again takes the place of the one it replaces in
// the scripts' memory: setting one object's name, text or script file
// 100,000 times never reaches the ceiling, yet the value kept is counted;
// a shorter one gives bytes back, and the object's end gives back the rest.
TEST_F(ScriptedObjects, AValueSetAgainIsChargedInPlaceOfTheOldOne)
{
    struct SetCase {
        const char* name;
        const char* set;
        GameObject* (*master)();
    };
    const SetCase cases[] = {
        {"a name", "master:SetName", NewSprite},
        {"a text", "master:SetText", NewText},
        {"a script file", "master:SetScript", NewSprite},
    };
    const std::size_t room = std::size_t(32) << 20;
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* master = AddWithRoom(c.master(), room);
        const std::size_t before = Core::ScriptObjectRegistry::GetCharged();
        const std::string set = c.set;
        const std::string file = Script("sets.lua", "Script.WaitFrame(1)\n"
                                                    "local a, b = string.rep('a', 1024), string.rep('b', 1024)\n"
                                                    "for f = 1, 10 do\n"
                                                    "  for i = 1, 5000 do " + set + "(a) " + set + "(b) end\n"
                                                    "  Script.WaitFrame(1)\n"
                                                    "end\n"
                                                    "long = 1 Script.WaitFrame(1)\n" +
                                                        set + "('s') short = 1\n");
        GameObject* object = Scripted(file, new Quillworks::Sprite());
        lua_State* L = object->GetScript()->GetState();
        master->PushToScript(L);
        lua_setfield(L, LUA_GLOBALSINDEX, "master");
        Frame(11);
        EXPECT_TRUE(g_errors.empty()) << g_errors[0];
        ASSERT_EQ(Global(object, "long"), 1.0);
        ASSERT_EQ(Global(object, "short"), -1.0);
        EXPECT_GE(Core::ScriptObjectRegistry::GetCharged() - before, 1024u);
        Frame(1);
        ASSERT_EQ(Global(object, "short"), 1.0);
        EXPECT_LT(Core::ScriptObjectRegistry::GetCharged() - before, 1024u);
        master->Destroy();
        Frame(2);
        EXPECT_EQ(Core::ScriptObjectRegistry::GetCharged(), before);
        object->Destroy();
        Frame(2);
        Lua::ScriptEngine::SetMemoryCeiling(Lua::ScriptEngine::kDefaultMemoryCeiling);
    }
}

// Scripts that once crashed, ended or hung the game: each ends in a script
// error naming its file (or runs as the ordinary script it is), in bounded
// time, and the game goes on.
TEST_F(ScriptedObjects, RegressScriptsFailAsScriptErrors)
{
    struct RegressCase {
        const char* file;
        // Whether the object's run reports an error; a constructor called
        // on the waiting body by the host directly (as emitters call their
        // hooks) reports one when `hookError` is set.
        bool error;
        bool hookError;
    };
    const RegressCase cases[] = {
        {"hook-loop-on-waiting-body-segv.lua", false, false},
        {"resume-waiting-body-from-hook-segv.lua", false, true},
        {"pattern-recursion-stack-overflow.lua", true, false},
        {"pattern-backtrack-budget-bypass-timeout.lua", true, false},
        {"strrep-empty-budget-bypass-timeout.lua", true, false},
        {"memory-ceiling-newthread-exit.lua", true, false},
        {"cstack-ring-of-clones-gsub-callbacks-stack-overflow.lua", true, false},
        {"gc-finalizer-in-io-file-metatable-hang.lua", true, false},
        {"pattern-bracket-class-sets-10s-cpu-in-one-find.lua", true, false},
        {"clone-of-self-managing-sprite-segv.lua", false, false},
    };
    for (const RegressCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<unsigned char> bytes =
            RegressFiles::ReadBytes(std::string(QUILL_REGRESS_DIR) + "/lua_script/" + c.file);
        ASSERT_FALSE(bytes.empty());
        const std::string file = Script(c.file, std::string(bytes.begin(), bytes.end()));
        g_errors.clear();
        const double start = RegressFiles::ThreadCpuSeconds();
        // A sprite, so that scripts can clone their object.
        GameObject* object = Scripted(file, new Quillworks::Sprite());
        Frame(3);
        if (c.error) {
            ASSERT_EQ(g_errors.size(), 1u);
            // The file and the line; Lua shortens a long path from its front.
            const std::string tail = file.substr(file.size() > 40 ? file.size() - 40 : 0) + ":";
            const std::size_t at = g_errors[0].find(tail);
            ASSERT_NE(at, std::string::npos) << g_errors[0];
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(g_errors[0][at + tail.size()]))) << g_errors[0];
        } else {
            EXPECT_TRUE(g_errors.empty());
        }
        g_errors.clear();
        Lua::LuaScriptHost host;
        host.CallHook(object->GetScript(), "Constructor");
        EXPECT_EQ(g_errors.size(), c.hookError ? 1u : 0u);
        if (c.hookError && !g_errors.empty()) {
            EXPECT_NE(g_errors[0].find(file + ":"), std::string::npos) << g_errors[0];
        }
        EXPECT_LT(RegressFiles::ThreadCpuSeconds() - start, RegressFiles::kCpuSecondsPerFile);
        object->Destroy();
        Frame(2);
        lua_gc(Lua::ScriptEngine::GetLuaState(), LUA_GCCOLLECT, 0);
        g_errors.clear();
    }
    GameObject* after = Scripted(Script("after.lua", "for i = 1, 3 do self:MoveX(1) Script.WaitFrame(1) end"));
    Frame(3);
    EXPECT_EQ(after->GetPosition().x, 3.0f);
    EXPECT_TRUE(g_errors.empty());
}

} // namespace
