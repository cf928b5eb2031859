#pragma once

#include <cstdint>

struct lua_State;

namespace Math {
class Point2D;
class Vector2D;
} // namespace Math

namespace Collision2D {

class BRECT_C;
class CIR_C;
class COLLISION_C;
class DGEO_C;
class LNS_C;
class QuillRect;
class TMAP_C;
class TMAP_DATA;
class TMAP_DATA_BASE;

// Collision result records as script tables keyed by the records' field
// names. Each builder calls the script's global constructor of its record
// ("CreateCOLLISION_C", "CreateBRECT_C", ...) for the table, fills it, and
// leaves it alone on top of the stack; it returns the table's stack index,
// or -1 without pushing anything for a null record. Lists and the
// four-element arrays are filled through the script's "CreateArrayTable"
// and "CreateArrayTableVar"; every allocated slot of a list is given, so
// scripts read the "current...Number" fields for how many are valid. Call
// them only from a function that a script called (a script error may be
// raised, as when a constructor makes no table).
int PushCOLLISION_C(lua_State* L, const COLLISION_C* record);
int PushBRECT_C(lua_State* L, const BRECT_C* record);
int PushCIR_C(lua_State* L, const CIR_C* record);
int PushLNS_C(lua_State* L, const LNS_C* record);
int PushDGEO_C(lua_State* L, const DGEO_C* record);
int PushTMAP_DATA_BASE(lua_State* L, const TMAP_DATA_BASE* record);
int PushTMAP_DATA(lua_State* L, const TMAP_DATA* record);
int PushTMAP_C(lua_State* L, const TMAP_C* record);

int PushPointArray4(lua_State* L, const Math::Point2D* points);
int PushVectorArray4(lua_State* L, const Math::Vector2D* vectors);
int PushIntArray4(lua_State* L, const int32_t* values);
// A plain table {top, left, right, bottom}, made without a constructor.
int PushRectangleTable(lua_State* L, const QuillRect& rect);

} // namespace Collision2D
