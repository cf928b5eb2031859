/*
 * Runs the keyboard and mouse script bindings inside a real Lua state against engine input objects
 * fed by fake sources. The fixture registers each method table under a named metatable and
 * installs a push hook that wraps an object pointer in userdata carrying that metatable. It then
 * publishes the keyboard and mouse as the globals kb and mouse. Each test drives the fakes and
 * polls the engine objects from C++, then runs Lua chunks through Run, which turns the returned
 * values into strings for comparison.
 */
#include "input/Input_ScriptMethods.h"
#include "input/Internal_KeyboardImp.h"
#include "input/Internal_MouseImp.h"

#include "FakeSources.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

// Stores just the pointer in a full userdata and attaches the metatable registered under the given
// name. The userdata stays on top of the stack, which is what the lua_setglobal after each
// PushToScript takes.
void PushWithMetatable(lua_State* L, Core::Object* object, const char* metatable)
{
    auto** block = static_cast<Core::Object**>(lua_newuserdata(L, sizeof(Core::Object*)));
    *block = object;
    luaL_getmetatable(L, metatable);
    lua_setmetatable(L, -2);
}

// A script state with the two metatables and a "CreatePoint" global.
struct Script : ::testing::Test {
    lua_State* L = nullptr;
    FakeKeyboardSource keys;
    FakeMouseSource cursor;
    Input::KeyboardImp kb{Input::KeyboardImp::LOCAL, &keys};
    Input::MouseImp mouse{Input::MouseImp::LOCAL, &cursor};
    int windowDummy = 0;

    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        Register("KeyboardImp", Input::GetKeyboardScriptMethods());
        Register("MouseImp", Input::GetMouseScriptMethods());
        ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return { className = 'Point2D' } end"), 0);
        // The push hook is a static setting on Core::Object and outlives this fixture, which is
        // why TearDown sets it back to null.
        Core::Object::SetScriptPushFunction(PushWithMetatable);
        kb.PushToScript(L);
        lua_setglobal(L, "kb");
        mouse.PushToScript(L);
        lua_setglobal(L, "mouse");
    }
    void TearDown() override
    {
        Core::Object::SetScriptPushFunction(nullptr);
        lua_close(L);
    }
    // Builds the metatable in the registry under name and fills a fresh table with the methods
    // through luaL_register with a null library name. It stores that table as __index so
    // obj:Method(...) finds the methods, then pops the metatable to leave the stack as it was.
    void Register(const char* name, const luaL_Reg* methods)
    {
        luaL_newmetatable(L, name);
        lua_newtable(L);
        luaL_register(L, nullptr, methods);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
    }
    // Runs a chunk and describes its results.
    std::vector<std::string> Run(const std::string& chunk)
    {
        // The results are whatever the chunk left above base. Setting the top back to base
        // afterwards keeps calls from piling values onto the shared stack.
        const int base = lua_gettop(L);
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_settop(L, base);
            return {"error: " + error};
        }
        std::vector<std::string> out;
        for (int i = base + 1; i <= lua_gettop(L); ++i) {
            switch (lua_type(L, i)) {
            case LUA_TBOOLEAN:
                out.push_back(lua_toboolean(L, i) ? "true" : "false");
                break;
            case LUA_TNUMBER:
                // Numbers are truncated to whole values, so a character code comes out as "75"
                // rather than in floating-point form.
                out.push_back(std::to_string(static_cast<long>(lua_tonumber(L, i))));
                break;
            case LUA_TTABLE:
                // A table is read as a point by its X and Y fields; a missing field reads as 0.
                lua_getfield(L, i, "X");
                lua_getfield(L, i, "Y");
                out.push_back("{" + std::to_string(static_cast<long>(lua_tonumber(L, -2))) + "," +
                              std::to_string(static_cast<long>(lua_tonumber(L, -1))) + "}");
                lua_pop(L, 2);
                break;
            default:
                // Any other type prints as its type name, so a stray userdata or nil shows up as a
                // visible mismatch.
                out.push_back(lua_typename(L, lua_type(L, i)));
            }
        }
        lua_settop(L, base);
        return out;
    }
};

using Results = std::vector<std::string>;

TEST_F(Script, KeyboardMethods)
{
    // The first poll with nothing held ends the start-up reset, so the next poll reports K and
    // left Shift as newly pressed.
    kb.Poll();
    keys.held[0x4B] = 1;  // K
    keys.held[0xA0] = 1;  // left Shift
    kb.Poll();
    const struct {
        const char* chunk;
        Results want;
    } cases[] = {
        {"return kb:IsPressed(63), kb:IsTriggered(63), kb:IsDown(63), kb:IsUp(63)",
         {"true", "true", "true", "false"}},
        {"return kb:IsPressed(53), kb:IsPressed(196)", {"false", "false"}},
        {"return kb:IsPressed()", {}},
        {"return kb:AnyKey()", {"true"}},
        {"return kb:GetPressed()", {"63"}},
        {"return kb:GetTriggered()", {"63"}},
        {"return kb:GetKeyAsChar(63), kb:GetKeyAsChar(22)", {"75", "0"}},
        {"return kb:GetKeyAsChar()", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.chunk), c.want) << c.chunk;

    // A non-number key code raises a Lua error, which Run turns into a single entry starting with
    // "error: ". A missing argument just returns no values instead.
    const Results bad = Run("return kb:IsPressed('x')");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].rfind("error: ", 0), 0u);

    // The first poll after the release reports the keys as up and the second clears that, so
    // GetPressed then returns nothing and AnyKey returns false.
    keys.ReleaseAll();
    kb.Poll();
    kb.Poll();
    EXPECT_EQ(Run("return kb:GetPressed()"), Results{});
    EXPECT_EQ(Run("return kb:AnyKey()"), Results{"false"});
}

TEST_F(Script, MouseMethods)
{
    // Only the address is used as a window handle. Without a window the mouse reports the origin.
    mouse.SetWindow(&windowDummy);
    // Past the start-up reset, whose activity check remembers the cursor.
    mouse.Poll();
    mouse.Poll();
    // Client pixel (10, 20) with y down becomes 747 = 767 - 20 with y up in the fake's
    // 768-pixel-high area.
    cursor.AtClient(10, 20);
    cursor.buttons[2] = true;
    mouse.Poll();
    const struct {
        const char* chunk;
        Results want;
    } cases[] = {
        {"return mouse:GetPosition()", {"{10,747}"}},
        {"return mouse:GetPositionX(), mouse:GetPositionY()", {"10", "747"}},
        {"return mouse:IsInWindow(), mouse:IsMoved(), mouse:IsCursorVisible()",
         {"true", "true", "true"}},
        {"return mouse:IsPressed(2), mouse:IsTriggered(2), mouse:IsDown(2), mouse:IsUp(2)",
         {"true", "true", "true", "false"}},
        {"return mouse:IsPressed(0), mouse:IsPressed(3)", {"false", "false"}},
        {"return mouse:IsPressed()", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.chunk), c.want) << c.chunk;
}

// Each method is taken from the metatable's __index and called with a foreign self. Every such
// call is expected to return no values rather than raise an error.
TEST_F(Script, MethodsOnTheWrongObjectDoNothing)
{
    // The keyboard's methods called on the mouse and on values that are no
    // engine object at all (a file handle is a userdata of another kind; an
    // empty userdata may even carry the keyboard's metatable).
    const char* const selves[] = {
        "mouse", "io.stdout", "{}", "42", "nil", "debug.setmetatable(newproxy(), getmetatable(kb))",
    };
    for (const char* self : selves) {
        EXPECT_EQ(Run(std::string("return getmetatable(kb).__index.IsPressed(") + self + ", 63)"), Results{})
            << self;
        EXPECT_EQ(Run(std::string("return getmetatable(kb).__index.AnyKey(") + self + ")"), Results{}) << self;
    }
    // The same holds for the mouse's methods given the keyboard or a file handle.
    EXPECT_EQ(Run("return getmetatable(mouse).__index.GetPositionX(kb)"), Results{});
    EXPECT_EQ(Run("return getmetatable(mouse).__index.IsPressed(io.stdout, 0)"), Results{});
}

} // namespace
