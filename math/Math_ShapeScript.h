#pragma once

struct luaL_Reg;

namespace Math {

// Script method tables of the 2D shapes, ending in {null, null}. The script
// binding registers them under the metatables "LineSegment2D", "Circle2D",
// "Ray2D" and "Line2D"; methods are called on the userdata that a shape's
// PushToScript makes (self first, then the arguments).
const luaL_Reg* GetLineSegment2DScriptMethods();
const luaL_Reg* GetCircle2DScriptMethods();
const luaL_Reg* GetRay2DScriptMethods();
const luaL_Reg* GetLine2DScriptMethods();

} // namespace Math
