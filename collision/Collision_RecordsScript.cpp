/*
 * Turns collision records into script tables. Each Push function gets its table from StartRecord,
 * which calls the record's global constructor, and stores each field with lua_setfield so the
 * stack returns to the table after every field. Finish then trims the stack. Nested records and
 * lists are built as their own tables and attached as fields: SetList pushes one table per vector
 * slot, and FillArray passes them to the script's array function, leaving one array table in their
 * place.
 */
#include "collision/Collision_RecordsScript.h"

#include "collision/Collision_Records.h"
#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <vector>

namespace Collision2D {

namespace {

// Calls the global constructor; what it gives is the record's table (a
// constructor that fails or makes no table shows when the first field is
// stored). Leaves exactly that value on the stack.
int StartRecord(lua_State* L, const char* constructor)
{
    // Eight slots cover the constructor call, the table and a value being set.
    luaL_checkstack(L, 8, "collision record");
    const int base = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, constructor);
    // lua_pcall with one result pads with nil on success and leaves the error message on failure;
    // settop keeps exactly that one value at base + 1.
    lua_pcall(L, 0, 1, 0);
    lua_settop(L, base + 1);
    return base + 1;
}

// table must be an absolute index, as these helpers get from lua_gettop, because the push would
// shift a negative one. lua_setfield pops the value, so the stack height is unchanged.
void SetNumber(lua_State* L, int table, const char* key, lua_Number value)
{
    lua_pushnumber(L, value);
    lua_setfield(L, table, key);
}

void SetPoint(lua_State* L, int table, const char* key, const Math::Point2D& point)
{
    Math::PushPoint2D(L, point);
    lua_setfield(L, table, key);
}

void SetVector(lua_State* L, int table, const char* key, const Math::Vector2D& vector)
{
    Math::PushVector2D(L, vector);
    lua_setfield(L, table, key);
}

// Drops what was left above the table at `table`.
int Finish(lua_State* L, int table)
{
    lua_settop(L, table);
    return table;
}

void SetCommon(lua_State* L, int t, const COLLISION_C& r)
{
    SetNumber(L, t, "id", r.id);
    SetPoint(L, t, "contactPosition", r.contactPosition);
    SetNumber(L, t, "contactOrientation", r.contactOrientation);
    SetNumber(L, t, "penetrationDistance", r.penetrationDistance);
}

// Calls the array function with the table and the `count` values that lie
// on the stack from `first` on; the table stays on top, the values go.
void FillArray(lua_State* L, const char* function, int first, int count)
{
    // Trace with first 5 and count 4: the values sit at 5 to 8, the new table at 9, and the
    // function and its arguments above. After the call, settop(9) drops leftovers, lua_replace
    // moves the table into 5, and settop(5) removes 6 to 8. With count 0 the table already sits at
    // first. Errors from the call are ignored, leaving the table as made.
    luaL_checkstack(L, count + 4, "collision record list");
    lua_newtable(L);
    const int array = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, function);
    lua_pushvalue(L, array);
    for (int i = 0; i < count; ++i)
        lua_pushvalue(L, first + i);
    lua_pcall(L, count + 1, 0, 0);
    lua_settop(L, array);
    if (array != first) {
        lua_replace(L, first);
        lua_settop(L, first);
    }
}

template <class Record, class Build>
void SetList(lua_State* L, int t, const char* key, const std::vector<Record>& list, Build build)
{
    // Each build pushes exactly one table, so slot first + i holds element i.
    const int first = lua_gettop(L) + 1;
    luaL_checkstack(L, static_cast<int>(list.size()) + 4, "collision record list");
    for (const Record& record : list)
        build(L, &record);
    // lua_setfield pops the array table into the record's field.
    FillArray(L, "CreateArrayTableVar", first, static_cast<int>(list.size()));
    lua_setfield(L, t, key);
}

// CIR_C and LNS_C share this builder and differ only in the constructor name.
int PushShapeContact(lua_State* L, const ShapeContact_C* r, const char* constructor)
{
    if (!r)
        return -1;
    const int t = StartRecord(L, constructor);
    SetCommon(L, t, *r);
    // All four points and normals go out whatever numberOfIntersectedPoints says; each array is
    // pushed, then popped into its field.
    PushPointArray4(L, r->contactPoint);
    lua_setfield(L, t, "contactPoint");
    PushVectorArray4(L, r->normal);
    lua_setfield(L, t, "normal");
    SetNumber(L, t, "numberOfIntersectedPoints", r->numberOfIntersectedPoints);
    SetNumber(L, t, "userId", r->userId);
    PushIntArray4(L, r->myLineSegmentUserId);
    lua_setfield(L, t, "myLineSegmentUserId");
    PushIntArray4(L, r->myCircleUserId);
    lua_setfield(L, t, "myCircleUserId");
    return Finish(L, t);
}

void SetEntryBase(lua_State* L, int t, const TMAP_DATA_BASE& r)
{
    SetNumber(L, t, "id", r.id);
    SetNumber(L, t, "cellX", r.cellX);
    SetNumber(L, t, "cellY", r.cellY);
    SetNumber(L, t, "collisionSide", r.collisionSide);
    SetNumber(L, t, "hotSpotIndex", r.hotSpotIndex);
}

} // namespace

int PushCOLLISION_C(lua_State* L, const COLLISION_C* record)
{
    if (!record)
        return -1;
    const int t = StartRecord(L, "CreateCOLLISION_C");
    SetCommon(L, t, *record);
    return Finish(L, t);
}

// A rectangle contact has no penetration distance.
int PushBRECT_C(lua_State* L, const BRECT_C* record)
{
    if (!record)
        return -1;
    const int t = StartRecord(L, "CreateBRECT_C");
    SetNumber(L, t, "id", record->id);
    PushRectangleTable(L, record->rectangleIntersection);
    lua_setfield(L, t, "rectangleIntersection");
    SetPoint(L, t, "contactPosition", record->contactPosition);
    SetNumber(L, t, "contactOrientation", record->contactOrientation);
    return Finish(L, t);
}

int PushCIR_C(lua_State* L, const CIR_C* record)
{
    return PushShapeContact(L, record, "CreateCIR_C");
}

int PushLNS_C(lua_State* L, const LNS_C* record)
{
    return PushShapeContact(L, record, "CreateLNS_C");
}

int PushDGEO_C(lua_State* L, const DGEO_C* record)
{
    if (!record)
        return -1;
    const int t = StartRecord(L, "CreateDGEO_C");
    SetCommon(L, t, *record);
    // The lambdas drop each builder's returned index, since the pushed table is what SetList uses.
    SetList(L, t, "lineSegments", static_cast<const std::vector<LNS_C>&>(record->lineSegments),
            [](lua_State* S, const LNS_C* r) { PushLNS_C(S, r); });
    SetList(L, t, "circles", static_cast<const std::vector<CIR_C>&>(record->circles),
            [](lua_State* S, const CIR_C* r) { PushCIR_C(S, r); });
    SetNumber(L, t, "currentLineSegmentsNumber", record->currentLineSegmentsNumber);
    SetNumber(L, t, "currentCirclesNumber", record->currentCirclesNumber);
    SetNumber(L, t, "deltaBuffer", record->deltaBuffer);
    SetNumber(L, t, "buffer_LineSegments", record->buffer_LineSegments);
    SetNumber(L, t, "buffer_Circles", record->buffer_Circles);
    return Finish(L, t);
}

int PushTMAP_DATA_BASE(lua_State* L, const TMAP_DATA_BASE* record)
{
    if (!record)
        return -1;
    const int t = StartRecord(L, "CreateTMAP_DATA_BASE");
    SetEntryBase(L, t, *record);
    return Finish(L, t);
}

int PushTMAP_DATA(lua_State* L, const TMAP_DATA* record)
{
    if (!record)
        return -1;
    const int t = StartRecord(L, "CreateTMAP_DATA");
    SetEntryBase(L, t, *record);
    SetPoint(L, t, "position", record->position);
    SetVector(L, t, "normal", record->normal);
    SetNumber(L, t, "zAngle", record->zAngle);
    return Finish(L, t);
}

int PushTMAP_C(lua_State* L, const TMAP_C* record)
{
    if (!record)
        return -1;
    const int t = StartRecord(L, "CreateTMAP_C");
    // Scalar fields go in before the two lists, and each list builds nested tables while this
    // record's table stays at t.
    SetCommon(L, t, *record);
    SetNumber(L, t, "deltaBuffer", record->deltaBuffer);
    SetNumber(L, t, "currentNewIdsNumber", record->currentNewIdsNumber);
    SetNumber(L, t, "currentStaticIdsNumber", record->currentStaticIdsNumber);
    SetNumber(L, t, "buffer_NewIds", record->buffer_NewIds);
    SetNumber(L, t, "buffer_StaticIds", record->buffer_StaticIds);
    SetList(L, t, "newEntries", record->newEntries, [](lua_State* S, const TMAP_DATA* r) { PushTMAP_DATA(S, r); });
    SetList(L, t, "staticEntries", record->staticEntries,
            [](lua_State* S, const TMAP_DATA_BASE* r) { PushTMAP_DATA_BASE(S, r); });
    return Finish(L, t);
}

int PushPointArray4(lua_State* L, const Math::Point2D* points)
{
    // first is where the values start and where FillArray leaves the array table, so it is the
    // array's index.
    const int first = lua_gettop(L) + 1;
    luaL_checkstack(L, 8, "collision record array");
    for (int i = 0; i < 4; ++i)
        Math::PushPoint2D(L, points[i]);
    FillArray(L, "CreateArrayTable", first, 4);
    return first;
}

int PushVectorArray4(lua_State* L, const Math::Vector2D* vectors)
{
    const int first = lua_gettop(L) + 1;
    luaL_checkstack(L, 8, "collision record array");
    for (int i = 0; i < 4; ++i)
        Math::PushVector2D(L, vectors[i]);
    FillArray(L, "CreateArrayTable", first, 4);
    return first;
}

int PushIntArray4(lua_State* L, const int32_t* values)
{
    const int first = lua_gettop(L) + 1;
    luaL_checkstack(L, 8, "collision record array");
    for (int i = 0; i < 4; ++i)
        lua_pushnumber(L, values[i]);
    FillArray(L, "CreateArrayTable", first, 4);
    return first;
}

int PushRectangleTable(lua_State* L, const QuillRect& rect)
{
    // Built without a script constructor, so no script function is called here; space for the four
    // sides is reserved up front.
    lua_createtable(L, 0, 4);
    const int t = lua_gettop(L);
    SetNumber(L, t, "top", rect.top);
    SetNumber(L, t, "left", rect.left);
    SetNumber(L, t, "right", rect.right);
    SetNumber(L, t, "bottom", rect.bottom);
    return t;
}

} // namespace Collision2D
