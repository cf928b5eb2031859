/*
 * Installs bounded versions of string.find, match, gmatch, gsub and rep into the existing string
 * table. find and match share FindOrMatch. It does a plain memmem search when the pattern is
 * literal, and otherwise runs a LuaPatternMatcher from the start offset. gmatch returns a closure
 * that keeps the offset to resume from in its third upvalue. gsub walks the subject position by
 * position and appends replacement text, call results or table lookups to a luaL_Buffer. The
 * searches and copies charge ChargeWork in proportion to the bytes they scan or produce, and rep
 * checks the memory ceiling before it allocates.
 */
#include "script/Lua_ScriptStrings.h"

#include "script/Lua_LuaPatternMatcher.h"
#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>

#include <cctype>
#include <cstring>

namespace Lua::ScriptEngine {

namespace {

// If the pattern contains any of these characters, find must use the matcher. Without them, find
// searches for the pattern bytes literally.
const char kSpecials[] = "^$*+?.([%-";

// A 1-based position (negative from the end) as a 0-based offset within
// 0 .. length.
std::size_t StartOffset(lua_Integer position, std::size_t length)
{
    // Negative positions count from the end. With length 5, -2 becomes 4, which is offset 3.
    // Anything still at or below 1 gives offset 0, and anything past length + 1 clamps to length,
    // so a position of 9 on "abc" starts at offset 3.
    if (position < 0)
        position += static_cast<lua_Integer>(length) + 1;
    if (position <= 1)
        return 0;
    if (static_cast<std::size_t>(position - 1) > length)
        return length;
    return static_cast<std::size_t>(position - 1);
}

// Arguments are the subject, the pattern, an optional 1-based init and, for find only, a plain
// flag at index 4. On no match it returns nil. Otherwise find returns the start, the end and the
// captures, and match returns only the captures.
int FindOrMatch(lua_State* L, bool find)
{
    std::size_t length = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const std::size_t start = StartOffset(luaL_optinteger(L, 3, 1), length);
    if (find && (lua_toboolean(L, 4) || !std::strpbrk(pattern, kSpecials))) {
        // The charge is the bytes memmem may scan divided by kBytesPerInstruction, plus one, so a
        // search starting at the very end still costs something.
        ChargeWork(L, static_cast<long long>(length - start) / kBytesPerInstruction + 1);
        // An empty pattern matches at the start offset itself, so find("abc", "", 2) returns 2 and
        // 1.
        const void* found = patternLength == 0 ? subject + start
                                               : memmem(subject + start, length - start, pattern, patternLength);
        if (!found) {
            lua_pushnil(L);
            return 1;
        }
        // Converts the pointer back to a 1-based position. "bc" found in "abc" at offset 1 yields
        // 2 and 3, because the end is at + patternLength.
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - subject);
        lua_pushinteger(L, static_cast<lua_Integer>(at + 1));
        lua_pushinteger(L, static_cast<lua_Integer>(at + patternLength));
        return 2;
    }
    // The final true lets a leading '^' anchor the search to the start offset, as Lua's find and
    // match do.
    LuaPatternMatcher matcher(L, pattern, patternLength, subject, length, true);
    std::size_t end = 0;
    // Find returns the 0-based start, or a negative value when nothing matches, and writes the
    // exclusive end offset. That offset equals the 1-based inclusive end pushed below.
    const long long at = matcher.Find(start, &end);
    matcher.Flush();
    if (at < 0) {
        lua_pushnil(L);
        return 1;
    }
    if (!find)
        return matcher.PushCaptures(static_cast<std::size_t>(at), end, true);
    lua_pushinteger(L, static_cast<lua_Integer>(at + 1));
    lua_pushinteger(L, static_cast<lua_Integer>(end));
    // The two positions come first, so the capture count gets 2 added to it.
    return matcher.PushCaptures(static_cast<std::size_t>(at), end, false) + 2;
}

int Find(lua_State* L)
{
    return FindOrMatch(L, true);
}

int Match(lua_State* L)
{
    return FindOrMatch(L, false);
}

// upvalues: the subject, the pattern, the offset to go on from.
int NextMatch(lua_State* L)
{
    // The upvalues were set by GlobalMatch: the subject, the pattern and the 0-based offset where
    // the next search begins.
    std::size_t length = 0;
    std::size_t patternLength = 0;
    const char* subject = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* pattern = lua_tolstring(L, lua_upvalueindex(2), &patternLength);
    const std::size_t from = static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(3)));
    // No anchor here: a leading '^' would stop the iteration.
    LuaPatternMatcher matcher(L, pattern, patternLength, subject, length, false);
    // Every offset up to and including length is tried, so an empty pattern also matches once at
    // the very end.
    for (std::size_t at = from; at <= length; ++at) {
        const long long end = matcher.MatchAt(at);
        if (end < 0)
            continue;
        matcher.Flush();
        // An empty match would leave the offset unchanged and return the same match forever, so
        // the offset steps one past it. With "a*" on "baa": offset 0 gives an empty match (next
        // 1), offset 1 matches "aa" (next 3), offset 3 gives an empty match (next 4), and the next
        // call finds nothing.
        const std::size_t next = static_cast<std::size_t>(end) == at ? at + 1 : static_cast<std::size_t>(end);
        lua_pushinteger(L, static_cast<lua_Integer>(next));
        lua_replace(L, lua_upvalueindex(3));
        return matcher.PushCaptures(at, static_cast<std::size_t>(end), true);
    }
    matcher.Flush();
    // Returning no values ends the generic for loop.
    return 0;
}

// luaL_checkstring converts number arguments in place, so both upvalues hold strings. settop drops
// any third argument, so an init value has no effect. Iteration then starts at offset 0.
int GlobalMatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &NextMatch, 3);
    return 1;
}

void AddReplacementText(lua_State* L, luaL_Buffer* buffer, LuaPatternMatcher& matcher, const char* subject,
                        std::size_t start, std::size_t end)
{
    std::size_t length = 0;
    // Argument 3 is either a string or a number, and lua_tolstring turns a number into its string
    // form in place.
    const char* text = lua_tolstring(L, 3, &length);
    ChargeWork(L, static_cast<long long>(length) / kBytesPerInstruction + 1);
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != '%') {
            luaL_addchar(buffer, text[i]);
            continue;
        }
        // A '%' at the very end stands before the string's final zero.
        const char next = i + 1 < length ? text[++i] : (++i, '\0');
        // Any non-digit after '%' is copied as it is, so "%%" yields one '%'. A trailing '%'
        // yields the zero byte described above.
        if (!std::isdigit(static_cast<unsigned char>(next))) {
            luaL_addchar(buffer, next);
        } else if (next == '0') {
            // %0 is the whole match. With "hello", a match of "ll" at 2..4 and the template
            // "<%0>", the result is "<ll>".
            luaL_addlstring(buffer, subject + start, end - start);
        } else {
            // '1' through '9' become capture indexes 0 through 8. PushCapture leaves the value on
            // the stack, and luaL_addvalue pops it into the buffer.
            matcher.PushCapture(next - '1', start, end);
            luaL_addvalue(buffer);
        }
    }
}

void AddReplacement(lua_State* L, luaL_Buffer* buffer, LuaPatternMatcher& matcher, const char* subject,
                    std::size_t start, std::size_t end)
{
    const int kind = lua_type(L, 3);
    if (kind == LUA_TNUMBER || kind == LUA_TSTRING) {
        AddReplacementText(L, buffer, matcher, subject, start, end);
        return;
    }
    // A function receives the match's captures and must return one value. Its errors are not
    // caught here and leave gsub.
    if (kind == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        const int count = matcher.PushCaptures(start, end, true);
        lua_call(L, count, 1);
    } else {
        // A table is indexed by the first capture (index 0), through lua_gettable, so its __index
        // can answer.
        matcher.PushCapture(0, start, end);
        lua_gettable(L, 3);
    }
    // A nil or false result keeps the matched text unchanged: gsub("ab", "%w", {a = "x"}) gives
    // "xb". Numbers pass lua_isstring and are accepted.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, subject + start, end - start);
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    ChargeWork(L, static_cast<long long>(lua_objlen(L, -1)) / kBytesPerInstruction + 1);
    luaL_addvalue(buffer);
}

int Substitute(lua_State* L)
{
    std::size_t length = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const int kind = lua_type(L, 3);
    // The default limit is length + 1, which covers a match at every offset including the end.
    // gsub("ab", "", "-") makes three replacements and returns "-a-b-".
    const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(length) + 1);
    luaL_argcheck(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                  "string/function/table expected");
    // A replacement function or table calls back into Lua with this frame
    // and its buffer on the stack, up to Lua's 200 C calls deep.
    if (kind == LUA_TFUNCTION || kind == LUA_TTABLE)
        CheckStack(L);
    // Pads or trims the stack to exactly four values. The replacement then stays at index 3, and
    // the buffer's stack slots begin right above.
    lua_settop(L, 4);
    LuaPatternMatcher matcher(L, pattern, patternLength, subject, length, true);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    std::size_t at = 0;
    lua_Integer count = 0;
    while (count < most) {
        const long long end = matcher.MatchAt(at);
        if (end >= 0) {
            ++count;
            AddReplacement(L, &buffer, matcher, subject, at, static_cast<std::size_t>(end));
        }
        // A non-empty match jumps past itself after charging for its bytes. An empty match, or no
        // match, copies one subject byte and moves on, so every pass advances. At the end of the
        // subject with nothing left to copy, the loop stops.
        if (end >= 0 && static_cast<std::size_t>(end) > at) {
            ChargeWork(L, (end - static_cast<long long>(at)) / kBytesPerInstruction);
            at = static_cast<std::size_t>(end);
        } else if (at < length) {
            luaL_addchar(&buffer, subject[at++]);
        } else {
            break;
        }
        // With a leading '^' only one position is tried, so gsub("aa", "^a", "b") gives "ba" and
        // 1.
        if (matcher.IsAnchored())
            break;
    }
    matcher.Flush();
    // The tail after the last position tried is copied unchanged. This is the whole remainder when
    // the `most` limit stopped the loop early.
    ChargeWork(L, static_cast<long long>(length - at) / kBytesPerInstruction + 1);
    luaL_addlstring(&buffer, subject + at, length - at);
    luaL_pushresult(&buffer);
    lua_pushinteger(L, count);
    return 2;
}

int Repeat(lua_State* L)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const lua_Integer times = luaL_checkinteger(L, 2);
    // A count of zero or less returns "" without charging anything.
    if (times <= 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    const std::size_t count = static_cast<std::size_t>(times);
    // Every repetition is work, of an empty string too.
    ChargeWork(L, static_cast<long long>(count / kBytesPerInstruction) + 1);
    if (length == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    // A result that cannot fit is refused before any work.
    if (count > GetMemoryCeiling() / length)
        return RaiseMemoryFault(L);
    const std::size_t total = length * count;
    ChargeWork(L, static_cast<long long>(total) / kBytesPerInstruction);
    // The scratch bytes are a userdata owned by the Lua state. If the later push fails, nothing is
    // left to free by hand.
    char* bytes = static_cast<char*>(lua_newuserdata(L, total));
    std::memcpy(bytes, text, length);
    // Doubling copies: as many memcpy calls as the count has bits.
    for (std::size_t filled = length; filled < total;) {
        // Each copy takes the already filled prefix, trimmed to what is still missing. With length
        // 2 and count 5 (total 10), the pieces are 2, 4 and 2.
        const std::size_t piece = filled < total - filled ? filled : total - filled;
        std::memcpy(bytes + filled, bytes, piece);
        filled += piece;
    }
    // The result string is pushed above the scratch userdata, and only that top value is returned.
    lua_pushlstring(L, bytes, total);
    return 1;
}

const luaL_Reg kStringFunctions[] = {
    {"find", Find}, {"match", Match}, {"gmatch", GlobalMatch}, {"gsub", Substitute}, {"rep", Repeat},
    {nullptr, nullptr},
};

} // namespace

void OpenBoundedStringFunctions(lua_State* L)
{
    lua_getglobal(L, "string");
    if (lua_istable(L, -1)) {
        // With a null library name, luaL_register stores each function into the table on the stack
        // top, replacing the library's own entries.
        luaL_register(L, nullptr, kStringFunctions);
        // The old name of gmatch, where the library has it.
        lua_getfield(L, -1, "gfind");
        const bool old = !lua_isnil(L, -1);
        lua_pop(L, 1);
        // gfind is pointed at the new gmatch only when the library already has a gfind, so no name
        // is added.
        if (old) {
            lua_getfield(L, -1, "gmatch");
            lua_setfield(L, -2, "gfind");
        }
    }
    lua_pop(L, 1);
}

} // namespace Lua::ScriptEngine
