/*
 * Runs Lua chunks against the shape bindings and compares the returned values, rendered as
 * strings, with expected lists. The fixture registers one metatable per shape class with its
 * methods under __index. It also defines CreatePoint and CreateVector as Lua functions returning
 * className-tagged tables, and pushes the fixture's shapes as globals. Scripts act on the
 * fixture's own C++ objects, so the setter tests read them back directly. Run leaves the stack as
 * it found it and turns a script error into a single "error: ..." entry.
 */
#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ShapeScript.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace Math;
using Results = std::vector<std::string>;

// %.7g prints at most seven significant digits, so pi/2 shows as 1.570796 and whole numbers have
// no decimal point.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.7g", value);
    return text;
}

std::string XY(float x, float y) { return "(" + Number(x) + "," + Number(y) + ")"; }

// A script state with the four shape metatables, the table makers and a
// few shapes as globals.
struct ShapeScript : ::testing::Test {
    lua_State* L = nullptr;
    // Placed so that results are easy to read: vert crosses seg at (5, 0), part overlaps it from 8
    // to 10, axis passes through the unit circle, touching grazes it at (1, 0), and big touches it
    // from outside at (1, 0).
    LineSegment2D seg{Point2D(0, 0), Point2D(10, 0)};
    LineSegment2D vert{Point2D(5, -5), Point2D(5, 5)};
    LineSegment2D axis{Point2D(0, -5), Point2D(0, 5)};
    LineSegment2D touching{Point2D(1, -5), Point2D(1, 5)};
    LineSegment2D part{Point2D(8, 0), Point2D(12, 0)};
    Circle2D unit;
    Circle2D big{Point2D(3, 0), 2.0f};
    Ray2D east{Point2D(0, 0), Vector2D(1, 0)};
    Ray2D ahead{Point2D(5, 0), Vector2D(1, 0)};
    Ray2D back{Point2D(10, 0), Vector2D(-1, 0)};
    Line2D line{Point2D(-5, 0), Vector2D(1, 0)};
    Line2D top{Point2D(0, 1), Vector2D(1, 0)};
    Line2D vline{Point2D(5, 0), Vector2D(0, 1)};

    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        Register("LineSegment2D", GetLineSegment2DScriptMethods());
        Register("Circle2D", GetCircle2DScriptMethods());
        Register("Ray2D", GetRay2DScriptMethods());
        Register("Line2D", GetLine2DScriptMethods());
        ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return { className = 'Point2D' } end "
                                   "function CreateVector() return { className = 'Vector2D' } end"),
                  0);
        Global("seg", seg);
        Global("vert", vert);
        Global("axis", axis);
        Global("touching", touching);
        Global("part", part);
        Global("unit", unit);
        Global("big", big);
        Global("east", east);
        Global("ahead", ahead);
        Global("back", back);
        Global("line", line);
        Global("top", top);
        Global("vline", vline);
    }
    void TearDown() override {
        lua_close(L);
    }
    // With a null name, luaL_register fills the table on top, which then becomes __index; the
    // metatable is popped so the stack stays balanced.
    void Register(const char* name, const luaL_Reg* methods) {
        luaL_newmetatable(L, name);
        lua_newtable(L);
        luaL_register(L, nullptr, methods);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
    }
    // PushToScript leaves the shape on the stack, and lua_setglobal pops it into the named global.
    template <class Shape>
    void Global(const char* name, Shape& shape) {
        shape.PushToScript(L);
        lua_setglobal(L, name);
    }
    // True only when the value has a metatable and it is the one registered under that name;
    // lua_getmetatable pushes nothing on failure, so the early return needs no pop.
    bool Is(int index, const char* metatable) {
        if (!lua_getmetatable(L, index)) return false;
        luaL_getmetatable(L, metatable);
        const bool same = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
        return same;
    }
    // Renders one stack slot: numbers through Number, tables as className plus X and Y ("?"
    // without a className), shape userdata by class and anything else by type name.
    std::string Describe(int i) {
        switch (lua_type(L, i)) {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L, i) ? "true" : "false";
        case LUA_TNUMBER:
            return Number(lua_tonumber(L, i));
        case LUA_TTABLE: {
            lua_getfield(L, i, "className");
            lua_getfield(L, i, "X");
            lua_getfield(L, i, "Y");
            std::string text = std::string(lua_tostring(L, -3) ? lua_tostring(L, -3) : "?") +
                               XY(static_cast<float>(lua_tonumber(L, -2)), static_cast<float>(lua_tonumber(L, -1)));
            lua_pop(L, 3);
            return text;
        }
        case LUA_TUSERDATA: {
            // The userdata block is read as holding a pointer to the C++ shape.
            void* held = *static_cast<void**>(lua_touserdata(L, i));
            if (Is(i, "LineSegment2D")) {
                const LineSegment2D* s = static_cast<LineSegment2D*>(held);
                return "seg" + XY(s->A.x, s->A.y) + "-" + XY(s->B.x, s->B.y);
            }
            if (Is(i, "Ray2D")) {
                const Ray2D* r = static_cast<Ray2D*>(held);
                return "ray" + XY(r->origin.x, r->origin.y) + "+" + XY(r->direction.x, r->direction.y);
            }
            return "userdata";
        }
        default:
            return lua_typename(L, lua_type(L, i));
        }
    }
    // Values the chunk returns stay on the stack above base; each is described in order, then the
    // stack is cut back to base.
    Results Run(const std::string& chunk) {
        const int base = lua_gettop(L);
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_settop(L, base);
            return {"error: " + error};
        }
        Results out;
        for (int i = base + 1; i <= lua_gettop(L); ++i) out.push_back(Describe(i));
        lua_settop(L, base);
        return out;
    }
};

struct Case {
    const char* chunk;
    Results want;
};

TEST_F(ShapeScript, SegmentMethods) {
    // Outputs the method does not fill still come back, as zero points or a zero segment; e.g. the
    // overlap after a crossing is seg(0,0)-(0,0). Classification codes come back as plain numbers.
    // Two point tables can stand in for a segment argument.
    const Case cases[] = {
        {"return seg:GetPointA(), seg:GetPointB()", {"Point2D(0,0)", "Point2D(10,0)"}},
        {"return seg:ClassifyToLineSegment(vert)", {"0", "Point2D(5,0)", "seg(0,0)-(0,0)"}},
        {"return seg:ClassifyToLineSegment({X = 12, Y = 0}, {X = 8, Y = 0})",
         {"19", "Point2D(0,0)", "seg(8,0)-(10,0)"}},
        // The overlap is a segment of its own that scripts can query.
        {"local _, _, overlap = seg:ClassifyToLineSegment(part) return overlap:GetPointA(), overlap:GetPointB()",
         {"Point2D(8,0)", "Point2D(10,0)"}},
        {"return seg:Perpendicular(vert), seg:Parallel(vert), seg:Alligned(part)", {"true", "false", "true"}},
        {"return seg:AngleBetween(axis)", {"1.570796"}},
        {"return axis:ClassifyToCircle(unit)", {"15", "Point2D(0,-1)", "Point2D(0,1)"}},
        {"return touching:Tangent(unit)", {"true", "Point2D(1,0)"}},
        {"return seg:ClassifyToRay(back)", {"19", "Point2D(0,0)", "seg(0,0)-(10,0)"}},
        {"return seg:ClassifyToLine(vline)", {"0", "Point2D(5,0)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.chunk), c.want) << c.chunk;
}

TEST_F(ShapeScript, CircleRayAndLineMethods) {
    // The ray and line angles come back as 180 and 90, in degrees, while the segment's
    // AngleBetween gave radians; a circle argument may also be given as a centre table and a
    // radius.
    const Case cases[] = {
        {"return unit:GetCenter(), unit:GetRadius()", {"Point2D(0,0)", "1"}},
        {"return unit:ClassifyToCircle(big)", {"28", "Point2D(1,0)", "Point2D(0,0)"}},
        {"return unit:ClassifyToCircle({X = 1, Y = 0}, 1)", {"15", "Point2D(0.5,0.8660254)", "Point2D(0.5,-0.8660254)"}},
        {"return unit:ClassifyToLineSegment(axis)", {"15", "Point2D(0,-1)", "Point2D(0,1)"}},
        {"return east:GetOrigin(), east:GetDirection()", {"Point2D(0,0)", "Vector2D(1,0)"}},
        {"return east:ClassifyToRay(ahead)", {"23", "Point2D(0,0)", "seg(0,0)-(0,0)", "ray(5,0)+(1,0)"}},
        {"return east:Perpendicular(back), east:Parallel(back), east:AngleBetween(back)", {"false", "true", "180"}},
        {"return east:ClassifyToCircle(unit)", {"14", "Point2D(1,0)", "Point2D(0,0)"}},
        {"return east:Tangent(unit)", {"false", "Point2D(0,0)"}},
        // Exchanged roles: the segment's and the line's view of the ray.
        {"return east:ClassifyToLineSegment(seg)", {"19", "Point2D(0,0)", "seg(10,0)-(0,0)"}},
        {"return east:ClassifyToLine(vline)", {"0", "Point2D(5,0)"}},
        {"return line:GetPoint(), line:GetDirection()", {"Point2D(-5,0)", "Vector2D(1,0)"}},
        {"return line:ClassifyToLine(vline)", {"0", "Point2D(5,0)"}},
        {"return line:ClassifyToRay(east)", {"19", "Point2D(0,0)"}},
        {"return line:ClassifyToCircle(unit)", {"0", "Point2D(-1,0)", "Point2D(1,0)"}},
        {"return top:Tangent(unit)", {"true", "Point2D(0,1)"}},
        {"return vline:ClassifyToLineSegment(seg)", {"0", "Point2D(5,0)"}},
        {"return line:Perpendicular(vline), line:Parallel(top), line:AngleBetween(vline)", {"true", "true", "90"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.chunk), c.want) << c.chunk;
}

TEST_F(ShapeScript, SettersChangeTheShapes) {
    const Case cases[] = {
        {"seg:SetPointA({X = 1, Y = 2}) seg:SetPointB({X = 3, Y = 4}) return seg:GetPointA(), seg:GetPointB()",
         {"Point2D(1,2)", "Point2D(3,4)"}},
        {"unit:SetCenter({X = 2, Y = 2}) unit:SetRadius(3) unit:SetRadius() return unit:GetCenter(), unit:GetRadius()",
         {"Point2D(2,2)", "3"}},
        // The ray's direction becomes (0, 0) without a table, the line's stays.
        {"east:SetOrigin({X = 1, Y = 1}) east:SetDirection(5) return east:GetOrigin(), east:GetDirection()",
         {"Point2D(1,1)", "Vector2D(0,0)"}},
        {"ahead:SetDirection({X = 0, Y = 1}) ahead:SetDirection() return ahead:GetDirection()", {"Vector2D(0,0)"}},
        {"line:SetPoint({X = 1, Y = 1}) line:SetDirection({X = 0, Y = 2}) line:SetDirection() "
         "return line:GetPoint(), line:GetDirection()",
         {"Point2D(1,1)", "Vector2D(0,2)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.chunk), c.want) << c.chunk;
    // The scripts changed the fixture's members, not copies.
    EXPECT_EQ(seg.B, Point2D(3, 4));
    EXPECT_EQ(unit.radius, 3.0f);
    EXPECT_EQ(east.direction, Vector2D(0, 0));
    EXPECT_EQ(line.direction, Vector2D(0, 2));
}

TEST_F(ShapeScript, MissingOrForeignArgumentsDoNothing) {
    // Each chunk must return nothing and raise no error. The cases cover missing or wrong-class
    // arguments, a self of another class, a foreign userdata, a userdata with a shape metatable
    // that was never given a shape, and a setter without an argument.
    const char* const chunks[] = {
        "return seg:ClassifyToLineSegment()",
        "return seg:ClassifyToCircle()",
        "return seg:ClassifyToCircle(seg)",
        "return seg:ClassifyToLineSegment(unit)",
        "return unit:ClassifyToCircle()",
        "return east:ClassifyToRay(seg)",
        "return line:Tangent()",
        "return line:Tangent(42)",
        "return seg.GetPointA(unit)",
        "return seg.GetPointA(io.stdout)",
        "return unit.GetRadius(debug.setmetatable(newproxy(), getmetatable(unit)))",
        "return seg:SetPointA()",
    };
    for (const char* chunk : chunks) EXPECT_EQ(Run(chunk), Results{}) << chunk;
    EXPECT_EQ(seg.A, Point2D(0, 0));

    // The pointer of a shape argument, whatever its class; null for values
    // that hold none.
    lua_getglobal(L, "unit");
    lua_pushnumber(L, 3);
    lua_newuserdata(L, 1);
    EXPECT_EQ(ReadUserdataPointer(L, -3), &unit);
    EXPECT_EQ(ReadUserdataPointer(L, -2), nullptr);
    EXPECT_EQ(ReadUserdataPointer(L, -1), nullptr);
    // Given a class name, a shape of another class gives null.
    EXPECT_EQ(UserdataPointerAt(L, -3, "LineSegment2D"), nullptr);
    lua_pop(L, 3);

    // A point field that is not a number is the script's error.
    const Results bad = Run("seg:SetPointA({X = 'left', Y = 0})");
    ASSERT_EQ(bad.size(), 1u);
    // rfind at position 0 checks only for the prefix.
    EXPECT_EQ(bad[0].rfind("error:", 0), 0u) << bad[0];
}

}  // namespace
