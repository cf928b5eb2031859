/*
 * Tests how values cross between Lua states and how engine objects look to scripts.
 * ScriptValuesWithOwners starts a source and a target script, each with its own CreatePoint, so a
 * copied value table's maker field shows which side rebuilt it; CopyScriptValues and
 * CopyScriptValueRange are checked for what they select, convert or refuse and for the stacks they
 * leave. Other tests push and read Point2D, Vector2D and Color tables, check that handles go dead
 * once their object is released, and check that casts hold across base-class offsets. Further
 * tests cover ObjectFunction calls into another script and property tables that read and write
 * fields by offset. Describe and Stack turn a stack into one string the tests compare.
 */
#include "Script_TestEngine.h"

#include "core/Core_Object.h"
#include "core/Core_ScriptObjectRegistry.h"
#include "core/Core_String.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptProperty.h"
#include "math/Math_ScriptValues.h"
#include "script/Lua_Binder.h"
#include "script/Lua_LuaScript.h"
#include "script/Lua_ValueCopy.h"

#include <lua.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

using ScriptTest::Engine;
using ScriptValues = Engine;

using ScriptTest::Owner;

// A Core::Object that is not an Owner, so casts to Owner must give null.
class Other : public Core::Object {};

// Goes through CheckScriptObject, which the dead-handle test calls directly to show that a
// released object raises a script error naming it destroyed.
int GetValue(lua_State* L)
{
    lua_pushinteger(L, Math::CheckScriptObject<Owner>(L, 1)->value);
    return 1;
}

const luaL_Reg kOwnerMethods[] = {{"GetValue", GetValue}, {nullptr, nullptr}};

// Functions, threads and other types fall to the default branch and show as "?"; userdata shows as
// object only when LuaToObject finds a live object.
std::string Describe(lua_State* L, int index)
{
    char text[64];
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        return "nil";
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNUMBER:
        // Top-level numbers print with %g, six significant digits, unlike table fields below.
        std::snprintf(text, sizeof(text), "%g", lua_tonumber(L, index));
        return text;
    case LUA_TSTRING:
        // Building the std::string from the C string stops at the first zero byte, so 'cut\0here'
        // shows as 'cut' on either stack.
        return "'" + std::string(lua_tostring(L, index)) + "'";
    case LUA_TLIGHTUSERDATA:
        return "light";
    case LUA_TUSERDATA:
        return Math::LuaToObject(L, index) ? "object" : "userdata";
    case LUA_TTABLE: {
        std::string out;
        // Only these fields are shown, in this fixed order and space-separated, with nil ones left
        // out; their values go through lua_tostring, which is how a float-rounded 0.1 shows as
        // 0.10000000149012.
        for (const char* field : {"className", "maker", "X", "Y", "R", "G", "B", "A"}) {
            lua_getfield(L, index, field);
            if (!lua_isnil(L, -1))
                out += std::string(out.empty() ? "" : " ") + field + "=" + lua_tostring(L, -1);
            lua_pop(L, 1);
        }
        return "{" + out + "}";
    }
    default:
        return "?";
    }
}

// Describes positions from through the top, comma-separated; an empty stack gives an empty string.
std::string Stack(lua_State* L, int from = 1)
{
    std::string out;
    for (int i = from; i <= lua_gettop(L); ++i)
        out += (out.empty() ? "" : ", ") + Describe(L, i);
    return out;
}

class ScriptValuesWithOwners : public Engine {
protected:
    // Source's CreatePoint sets maker to 'source' and target's to 'target', so a copied table
    // shows whose constructor built it; only target has Vector2D and Color constructors, and
    // source's Values returns nil for the ObjectFunction test.
    void SetUp() override
    {
        Engine::SetUp();
        Lua::RegisterScriptClass(Shared(), "GameObject", kOwnerMethods);
        // Each side builds its value tables with its own constructors.
        source = Start("source.lua", "function CreatePoint() return { className = 'Point2D', maker = 'source' } end\n"
                                     "function Values() return " +
                                         std::string("nil") + " end\n");
        target = Start("target.lua", "function CreatePoint() return { className = 'Point2D', maker = 'target' } end\n"
                                     "function CreateVector() return { className = 'Vector2D', maker = 'target' } end\n"
                                     "function CreateColor() return { className = 'Color', maker = 'target' } end\n");
    }
    // Leaves the values of the Lua expression list on the source's stack.
    void SourceValues(const std::string& values)
    {
        lua_State* L = source->GetState();
        // Clearing first makes positions 1 onward exactly the listed values, which the skip, count
        // and range positions rely on.
        lua_settop(L, 0);
        ASSERT_EQ(luaL_loadstring(L, ("return " + values).c_str()), 0);
        // The chunk runs with the global table as its environment, so names such as owner, print
        // and CreatePoint resolve; a failed load or call ends the test through ASSERT.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_setfenv(L, -2);
        ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0) << lua_tostring(L, -1);
    }
    Lua::LuaScript* source = nullptr;
    Lua::LuaScript* target = nullptr;
};

TEST_F(ScriptValuesWithOwners, CopyScriptValuesSelectsAndConverts)
{
    Owner owner(5);
    Owner* ownerPointer = &owner;
    lua_State* from = source->GetState();
    // owner is a GameObject global in the source only; the target has the class registered in
    // SetUp.
    Core::Object::PushUserdata(from, ownerPointer, "GameObject");
    lua_setfield(from, LUA_GLOBALSINDEX, "owner");

    struct CopyCase {
        const char* values;
        int skip;
        int count;
        int pushed;
        const char* expected;
    };
    // With count 0 copying starts after position skip+1: of five values, skip 1 gives 3, 4, 5 and
    // skip 2 gives 4, 5. With count above zero the top count values are taken, clamped to the
    // stack, so 2 gives 4, 5 and 9 gives all five. Tables without a known className, functions,
    // threads and non-object userdata are dropped without error.
    const CopyCase cases[] = {
        {"1, 2", 1, 0, 0, ""},
        {"1", 1, 0, 0, ""},
        {"1, 2, 3, 4, 5", 1, 0, 3, "3, 4, 5"},
        {"1, 2, 3, 4, 5", 2, 0, 2, "4, 5"},
        {"1, 2, 3, 4, 5", 0, 2, 2, "4, 5"},
        {"1, 2, 3, 4, 5", 0, 9, 5, "1, 2, 3, 4, 5"},
        {"1, 2, 3, 4, 5", 0, 0, 0, ""},
        {"1, {}, 2", 0, 3, 2, "1, 2"},
        {"nil, true, false, 'text'", 0, 4, 4, "nil, true, false, 'text'"},
        {"'cut\\0here', print, coroutine.create(function() end)", 0, 3, 1, "'cut'"},
        {"CreatePoint()", 0, 1, 0, ""},
        {"{ className = 'Point2D', X = 1.5, Y = -2 }", 0, 1, 1, "{className=Point2D maker=target X=1.5 Y=-2}"},
        {"{ className = 'Vector2D', X = 0.1, Y = 3 }", 0, 1, 1,
         "{className=Vector2D maker=target X=0.10000000149012 Y=3}"},
        {"{ className = 'Color', R = 1, G = 0.5, B = 0, A = 1 }", 0, 1, 1,
         "{className=Color maker=target R=1 G=0.5 B=0 A=1}"},
        {"{ className = 'Point2DX', X = 1, Y = 2 }", 0, 1, 0, ""},
        {"{ className = 5, X = 1, Y = 2 }", 0, 1, 0, ""},
        {"owner, io.stdout", 0, 2, 1, "object"},
    };
    for (const CopyCase& c : cases) {
        SourceValues(c.values);
        // A table made by source's CreatePoint has no X or Y, so the whole copy fails with -1 and
        // an error text.
        if (std::string(c.values) == "CreatePoint()") {
            // The source's own tables travel like any other Point2D; this
            // one is made without coordinates and so is refused.
            const char* error = nullptr;
            EXPECT_EQ(Lua::CopyScriptValues(from, target->GetState(), 0, 1, &error), -1);
            EXPECT_NE(error, nullptr);
            continue;
        }
        // Kept to check that CopyScriptValues leaves the source stack unchanged.
        const std::string before = Stack(from);
        lua_State* to = target->GetState();
        lua_settop(to, 0);
        EXPECT_EQ(Lua::CopyScriptValues(from, to, c.skip, c.count), c.pushed) << c.values;
        EXPECT_EQ(Stack(to), c.expected) << c.values;
        EXPECT_EQ(Stack(from), before) << c.values;
        lua_settop(to, 0);
    }
    // The object arrives as the same object on the far side.
    SourceValues("owner");
    // The copied handle must resolve to the very same object pointer in the target.
    Lua::CopyScriptValues(from, target->GetState(), 0, 1);
    EXPECT_EQ(Math::LuaToObject(target->GetState(), -1), ownerPointer);
    lua_settop(target->GetState(), 0);
    lua_settop(from, 0);
}

// A range moves its values to another state (the source is emptied once
// something arrived); within one state it copies them to the top.
TEST_F(ScriptValuesWithOwners, CopyScriptValueRangeMovesPositionsFirstThroughLast)
{
    lua_State* from = source->GetState();
    lua_State* to = target->GetState();
    struct RangeCase {
        const char* values;
        int first;
        int last;
        int pushed;
        const char* expected;
        const char* left;
    };
    // last -1 counts from the top, so 4 through -1 of five values gives 4, 5; a last past the top
    // is clamped, as 1 through 9 of three gives all three; first after last copies nothing. The
    // source is emptied only when something arrived, so the print, {} case keeps both values.
    const RangeCase cases[] = {
        {"1, 2, 3, 4, 5", 2, 4, 3, "2, 3, 4", ""},
        {"1, 2, 3, 4, 5", 4, -1, 2, "4, 5", ""},
        {"1, 2, 3", 1, 9, 3, "1, 2, 3", ""},
        {"1, 2, 3", 3, 2, 0, "", "1, 2, 3"},
        {"print, {}", 1, -1, 0, "", "?, {}"},
        {"{ className = 'Point2D', X = 1, Y = 2 }", 1, 1, 1, "{className=Point2D maker=target X=1 Y=2}", ""},
    };
    for (const RangeCase& c : cases) {
        SourceValues(c.values);
        lua_settop(to, 0);
        EXPECT_EQ(Lua::CopyScriptValueRange(from, to, c.first, c.last), c.pushed) << c.values;
        EXPECT_EQ(Stack(to), c.expected) << c.values;
        EXPECT_EQ(Stack(from), c.left) << c.values;
    }
    SourceValues("1, 2, 3");
    // Within one state the copies are pushed on top of the originals, which stay.
    EXPECT_EQ(Lua::CopyScriptValueRange(from, from, 2, 3), 2);
    EXPECT_EQ(Stack(from), "1, 2, 3, 2, 3");
    lua_settop(from, 0);
    lua_settop(to, 0);
}

TEST_F(ScriptValuesWithOwners, HostileValueTablesAreRefused)
{
    lua_State* to = target->GetState();
    // Bad field types, missing fields, nil fields after valid values, and a table whose field
    // reads raise must all fail the whole copy with -1 and an error, leaving the target stack
    // empty even after 1 and 2 were already handled.
    const char* const hostile[] = {
        "{ className = 'Point2D', X = 'one', Y = 2 }",
        "{ className = 'Point2D', X = 1 }",
        "{ className = 'Color', R = 1, G = 1, B = 1, A = {} }",
        "1, 2, { className = 'Vector2D', X = nil, Y = 0 }",
        "setmetatable({ className = 'Point2D' }, { __index = function() error('boom') end })",
    };
    for (const char* values : hostile) {
        SourceValues(values);
        lua_settop(to, 0);
        const char* error = nullptr;
        EXPECT_EQ(Lua::CopyScriptValues(source->GetState(), to, 0, 9, &error), -1) << values;
        EXPECT_NE(error, nullptr);
        EXPECT_EQ(lua_gettop(to), 0) << values;
    }
    // A destination whose constructor fails or makes no table.
    const char* const constructors[] = {
        "CreatePoint = false",
        "function CreatePoint() error('no') end",
        "function CreatePoint() return 5 end",
        "function CreatePoint() return setmetatable({}, { __newindex = function() error('read only') end }) end",
    };
    // Each string replaces target's CreatePoint in turn, so each failure mode is tested against an
    // otherwise valid Point2D.
    for (const char* constructor : constructors) {
        ASSERT_EQ(luaL_dostring(to, constructor), 0);
        SourceValues("{ className = 'Point2D', X = 1, Y = 2 }");
        lua_settop(to, 0);
        const char* error = nullptr;
        EXPECT_EQ(Lua::CopyScriptValues(source->GetState(), to, 0, 1, &error), -1) << constructor;
        EXPECT_EQ(lua_gettop(to), 0) << constructor;
    }
}

int PushAndReadBack(lua_State* L)
{
    // Each Push returns the stack index of the table it left, so point, vector and color are
    // consecutive positions.
    const int point = Math::PushPoint2D(L, Math::Point2D(1.5f, -2.0f));
    const int vector = Math::PushVector2D(L, Math::Vector2D(0.25f, 4.0f));
    const int color = Math::PushColor(L, Math::Color(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(lua_gettop(L), color);
    EXPECT_EQ(vector, point + 1);
    const Math::Point2D p = Math::ReadPoint2D(L, point);
    // Reads take negative indices too: -2 is the vector with the color on top.
    const Math::Vector2D v = Math::ReadVector2D(L, -2);
    const Math::Color c = Math::ReadColor(L, color);
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.y, -2.0f);
    EXPECT_EQ(v.x, 0.25f);
    EXPECT_EQ(v.y, 4.0f);
    EXPECT_TRUE(c == Math::Color(0.5f, 0.25f, 1.0f, 0.75f));
    lua_pushnumber(L, 3);
    // A number is no table, so it reads as a zero point and as opaque black.
    const Math::Point2D none = Math::ReadPoint2D(L, -1);
    const Math::Color black = Math::ReadColor(L, -1);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_TRUE(black == Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // The three tables plus the number make the top 4, which the caller checks.
    lua_pushinteger(L, lua_gettop(L));
    return 1;
}

int ReadBadPoint(lua_State* L)
{
    Math::ReadPoint2D(L, 1);
    return 0;
}

int PushPointAnyway(lua_State* L)
{
    Math::PushPoint2D(L, Math::Point2D(1, 2));
    return 1;
}

TEST_F(ScriptValues, PushAndReadValueTables)
{
    lua_State* L = Shared();
    lua_pushcfunction(L, &PushAndReadBack);
    // Pushing runs inside pcall because the push functions call script constructors and may raise.
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua_tointeger(L, -1), 4);
    lua_settop(L, 0);

    // Bad fields and missing constructors are script errors, never a panic.
    lua_pushcfunction(L, &ReadBadPoint);
    // The chunk is called to leave a table with a string X as argument 1 for ReadBadPoint.
    ASSERT_EQ(luaL_loadstring(L, "return { X = 'a', Y = 1 }"), 0);
    lua_call(L, 0, 1);
    EXPECT_NE(lua_pcall(L, 1, 0, 0), 0);
    lua_settop(L, 0);
    // With CreatePoint gone, PushPoint2D raises a script error that names the missing constructor.
    Do("CreatePoint = nil");
    lua_pushcfunction(L, &PushPointAnyway);
    EXPECT_NE(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("CreatePoint"), std::string::npos);
    lua_settop(L, 0);
}

TEST_F(ScriptValues, HandlesKnowWhenTheirObjectIsGone)
{
    lua_State* L = Shared();
    Lua::RegisterScriptClass(L, "GameObject", kOwnerMethods);
    // The registry count is read before the Owner is made, so it must rise by one while owner
    // lives and return after the only reference taken here is released.
    const std::size_t noted = Core::ScriptObjectRegistry::GetCount();
    Owner* owner = new Owner(9);
    owner->AddRef();
    Core::Object::PushUserdata(L, owner, "GameObject");
    lua_setfield(L, LUA_GLOBALSINDEX, "a");
    // PushToScript and PushUserdata must give handles that compare equal in Lua.
    owner->PushToScript(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "b");
    Do("assert(a == b and a:GetValue() == 9)");
    lua_getfield(L, LUA_GLOBALSINDEX, "a");
    EXPECT_EQ(Math::LuaToObject(L, -1), owner);
    EXPECT_EQ(Math::ScriptObjectAt<Owner>(L, -1), owner);
    EXPECT_EQ(Math::ScriptObjectAt<Other>(L, -1), nullptr);
    lua_pop(L, 1);
    EXPECT_EQ(Core::ScriptObjectRegistry::GetCount(), noted + 1);

    owner->Release();
    EXPECT_EQ(Core::ScriptObjectRegistry::GetCount(), noted);
    Do("ok, message = pcall(function() return a:GetValue() end)\n"
       "assert(not ok and message:find('GameObject:GetValue') and message:find('destroyed'))");
    lua_getfield(L, LUA_GLOBALSINDEX, "a");
    // After Release the global is still a handle, since ScriptHandleAt finds it, but it resolves
    // to no object, and method calls raise an error naming GameObject:GetValue and destroyed.
    EXPECT_EQ(Math::LuaToObject(L, -1), nullptr);
    EXPECT_NE(Math::ScriptHandleAt(L, -1), nullptr);
    lua_pop(L, 1);

    // A method reached around the binder still refuses the dead object.
    lua_pushcfunction(L, &GetValue);
    lua_getfield(L, LUA_GLOBALSINDEX, "a");
    ASSERT_NE(lua_pcall(L, 1, 1, 0), 0);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("destroyed"), std::string::npos);
    lua_settop(L, 0);

    // Non-objects: nil, numbers, a raw pointer userdata.
    lua_pushnil(L);
    lua_pushnumber(L, 1);
    *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = L;
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Math::LuaToObject(L, i), nullptr) << i;
    lua_settop(L, 0);
    // Pushing a null object pushes nil.
    Math::PushScriptObject(L, nullptr, "GameObject");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
}

// Owners whose Core::Object part sits at different offsets.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {};
};
class PaddedOwner : public Padding, public Owner {
public:
    explicit PaddedOwner(int value_) : Owner(value_) {}
};

TEST_F(ScriptValues, ObjectCastsHoldWhateverClassCameBefore)
{
    lua_State* L = Shared();
    Owner plain(1);
    PaddedOwner padded(2);
    Other other;
    // The order mixes classes so each cast follows one made for a different class; each result
    // must match dynamic_cast, with Other giving null for Owner.
    for (Core::Object* object : {static_cast<Core::Object*>(&plain), static_cast<Core::Object*>(&padded),
                                 static_cast<Core::Object*>(&other), static_cast<Core::Object*>(&padded),
                                 static_cast<Core::Object*>(&plain), static_cast<Core::Object*>(&other)}) {
        Math::PushScriptObject(L, object, "GameObject");
        Owner* owner = Math::ScriptObjectAt<Owner>(L, -1);
        if (object == &other)
            EXPECT_EQ(owner, nullptr);
        else
            EXPECT_EQ(owner, dynamic_cast<Owner*>(object));
        EXPECT_EQ(Math::ScriptObjectAt<PaddedOwner>(L, -1), dynamic_cast<PaddedOwner*>(object));
        lua_pop(L, 1);
    }
}

TEST_F(ScriptValuesWithOwners, ObjectFunctionCallsIntoAnotherScript)
{
    Owner callee;
    Owner caller;
    // callee's script is target and caller's is source; both states get other as callee and self
    // as their own owner.
    callee.script = target;
    caller.script = source;
    for (Owner* owner : {&callee, &caller}) {
        lua_State* L = owner->script->GetState();
        callee.PushToScript(L);
        lua_setfield(L, LUA_GLOBALSINDEX, "other");
        owner->PushToScript(L);
        lua_setfield(L, LUA_GLOBALSINDEX, "self");
    }
    ASSERT_EQ(luaL_dostring(target->GetState(), "function Sum(a, b) return a + b end\n"
                                                "function Echo(...) return ... end\n"
                                                "function Count(...) return select('#', ...) end\n"
                                                "function Fail() error('inside') end\n"),
              0);
    // Kept to check that the calls below leave target's stack as they found it.
    const int targetTop = lua_gettop(target->GetState());
    // Arguments after the function name are the result count and then the call's arguments, so
    // 'Sum', 1, 2, 3 returns one value, 5. A zero or missing count, a missing function or an error
    // inside all give no results. A Point2D argument is rebuilt by source's constructor on the way
    // back. print and {} are dropped from Count's arguments, leaving 2. Calling self reaches
    // source's own Values. The 500 calls check that target's stack does not grow.
    const std::string checks =
        "local s = other:ObjectFunction('Sum', 1, 2, 3)\n"
        "assert(s == 5)\n"
        "assert(select('#', other:ObjectFunction('Sum', 0, 2, 3)) == 0)\n"
        "assert(select('#', other:ObjectFunction('Sum')) == 0)\n"
        "assert(select('#', other:ObjectFunction('Missing', 2)) == 0)\n"
        "assert(select('#', other:ObjectFunction('Fail', 1)) == 0)\n"
        "assert(not pcall(other.ObjectFunction, other, 'Echo', 1, CreatePoint()))\n"
        "local q = other:ObjectFunction('Echo', 1, { className = 'Point2D', X = 1, Y = 2 })\n"
        "assert(q.maker == 'source' and q.X == 1 and q.Y == 2)\n"
        "assert(other:ObjectFunction('Count', 1, 1, print, {}, 'x') == 2)\n"
        "assert(other:ObjectFunction('Echo', 1, self) == self)\n"
        "assert(self:ObjectFunction('Values', 1) == nil)\n"
        "for i = 1, 500 do other:ObjectFunction('Sum', 1, i, i) end\n"
        "done = true\n";
    ASSERT_EQ(luaL_loadstring(source->GetState(), checks.c_str()), 0);
    lua_pushvalue(source->GetState(), LUA_GLOBALSINDEX);
    lua_setfenv(source->GetState(), -2);
    ASSERT_EQ(lua_pcall(source->GetState(), 0, 0, 0), 0) << lua_tostring(source->GetState(), -1);
    // Results and errors were taken off the callee's stack.
    EXPECT_EQ(lua_gettop(target->GetState()), targetTop);
}

// Fields scripts reach through a property table, on an engine object and
// on a plain record held by pointer.
class Fields : public Core::Object {
public:
    // Pushed under the Fields class that the property test registers.
    void PushToScript(lua_State* state) override { Core::Object::PushUserdata(state, this, "Fields"); }
    float f = 1.5f;
    std::uint8_t b = 7;
    Core::String s = "name";
    bool flag = true;
    std::int32_t i = -3;
    Owner inner{4};
};

struct PlainRect {
    float top;
    float left;
};

// Offsets are measured from the Core::Object part of Fields, not from its start, for the property
// rows below.
std::size_t OffsetIn(const Fields& fields, const void* field)
{
    return static_cast<std::size_t>(static_cast<const char*>(field) -
                                    reinterpret_cast<const char*>(static_cast<const Core::Object*>(&fields)));
}

int Twice(lua_State* L)
{
    lua_pushnumber(L, Math::CheckScriptObject<Fields>(L, 1)->f * 2);
    return 1;
}

const luaL_Reg kFieldsMethods[] = {{"Twice", Twice}, {nullptr, nullptr}};

TEST_F(ScriptValues, PropertyTablesReadAndWriteFields)
{
    lua_State* L = Shared();
    Fields* fields = new Fields();
    fields->AddRef();
    // rows is static and copied from filled at run time, because the offsets depend on a live
    // object; the null row ends the table.
    static Math::ScriptProperty rows[7];
    const Math::ScriptProperty filled[7] = {
        {"f", Math::ScriptSetFloat, Math::ScriptGetFloat, OffsetIn(*fields, &fields->f)},
        {"b", Math::ScriptSetByte, Math::ScriptGetByte, OffsetIn(*fields, &fields->b)},
        {"s", Math::ScriptSetString, Math::ScriptGetString, OffsetIn(*fields, &fields->s)},
        {"flag", Math::ScriptSetBool, Math::ScriptGetBool, OffsetIn(*fields, &fields->flag)},
        {"i", Math::ScriptSetInt, Math::ScriptGetInt, OffsetIn(*fields, &fields->i)},
        {"inner", Math::ScriptSetObject, Math::ScriptGetObject, OffsetIn(*fields, &fields->inner)},
        {nullptr, nullptr, nullptr, 0},
    };
    std::copy(std::begin(filled), std::end(filled), rows);
    Lua::RegisterScriptClass(L, "Fields", kFieldsMethods);
    Lua::RegisterScriptProperties(L, "Fields", rows);
    Lua::RegisterScriptClass(L, "GameObject", kOwnerMethods);
    fields->PushToScript(L);
    lua_setfield(L, LUA_GLOBALSINDEX, "obj");
    // flag = nil writes false, and assigning obj to inner leaves inner's value at 4, as checked
    // below; an unknown field reads as nil but writing it raises, as does writing a string to an
    // int.
    Do("assert(obj.f == 1.5 and obj.b == 7 and obj.s == 'name' and obj.flag == true and obj.i == -3)\n"
       "assert(obj.inner:GetValue() == 4)\n"
       "obj.f = 2.25 obj.s = 'other' obj.flag = nil obj.i = 12\n"
       "obj.inner = obj\n"
       "assert(obj:Twice() == 4.5)\n"
       "assert(obj.missing == nil)\n"
       "assert(not pcall(function() obj.missing = 1 end))\n"
       "assert(not pcall(function() obj.i = 'x' end))\n");
    EXPECT_EQ(fields->f, 2.25f);
    EXPECT_EQ(fields->s, Core::String("other"));
    EXPECT_FALSE(fields->flag);
    EXPECT_EQ(fields->i, 12);
    EXPECT_EQ(fields->inner.value, 4);

    // Bytes keep the low eight bits of the whole part.
    const std::pair<const char*, int> bytes[] = {{"300", 44}, {"-1", 255}, {"2.9", 2}, {"255", 255}, {"1e300", 0}};
    for (const auto& byte : bytes) {
        Do(std::string("obj.b = ") + byte.first);
        EXPECT_EQ(fields->b, byte.second) << byte.first;
    }

    // A plain record held by pointer.
    PlainRect rect = {3.0f, 4.0f};
    static const Math::ScriptProperty rectRows[] = {
        {"top", Math::ScriptSetFloat, Math::ScriptGetFloat, offsetof(PlainRect, top)},
        {"left", Math::ScriptSetFloat, Math::ScriptGetFloat, offsetof(PlainRect, left)},
        {nullptr, nullptr, nullptr, 0},
    };
    Lua::RegisterScriptProperties(L, "PlainRect", rectRows);
    // A record that is no Core::Object is pushed by raw pointer, its rows using offsetof from the
    // record's start.
    Math::PushUserdata(L, &rect, "PlainRect");
    lua_setfield(L, LUA_GLOBALSINDEX, "rect");
    // 3 plus 4 writes 7 into rect.left.
    Do("rect.left = rect.top + rect.left");
    EXPECT_EQ(rect.left, 7.0f);

    // Once released, both reading and writing a property through obj raise.
    fields->Release();
    Do("assert(not pcall(function() return obj.f end))\n"
       "assert(not pcall(function() obj.f = 1 end))");
}

} // namespace
