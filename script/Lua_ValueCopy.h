#pragma once

struct lua_State;

namespace Lua {

// Copying values between two script states (two scripts' coroutines), as
// cross-object calls do. Converted by type: nil, booleans, numbers, light
// userdata and strings (cut at the first zero byte) as they are; value
// tables whose "className" is "Point2D", "Vector2D" or "Color" rebuilt by
// the destination's own "CreatePoint", "CreateVector", "CreateColor";
// engine objects pushed again through their PushToScript. Anything else
// (other tables, functions, threads, userdata of no live object) is
// skipped and not counted.
//
// The positions copied from the source, in ascending order:
//   skip > 0: skip + 2 through the top (none when the top is at most 1);
//   skip = 0: the top `count` values (all of them when count >= top).
// Returns how many values were pushed on the destination. When a value
// table cannot be rebuilt (a field that is not a number, a constructor that
// fails or makes no table) nothing stays pushed, *error (when given) names
// the fault and the result is -1. The source stack is left as it was; no
// error is raised in either state.
int CopyScriptValues(lua_State* source, lua_State* destination, int skip, int count, const char** error = nullptr);

// The same conversions over the source positions first through last (last
// -1: through the top), pushed in order on the destination. When the two
// states differ and a value was pushed, the source's stack is emptied
// afterwards: the values have moved. Returns the number pushed, or -1 as
// above (the source then stays as it was).
int CopyScriptValueRange(lua_State* source, lua_State* destination, int first, int last,
                         const char** error = nullptr);

// The method "ObjectFunction" of every object that owns a script (game
// objects, levels, the game, particle emitters):
//   object:ObjectFunction(name [, resultCount [, arguments...]])
// calls the global `name` of the object's script with the arguments and
// returns resultCount of its results (none without a count, or when the
// object has no script, no such function, or the call fails).
int ObjectFunctionMethod(lua_State* L);

// Keeps the names that value tables are read by alive in L's registry, so
// that reading one never allocates (made once when the engine starts).
void KeepValueTableNames(lua_State* L);

} // namespace Lua
