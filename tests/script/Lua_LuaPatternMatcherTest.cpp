/*
 * Checks that the engine's string pattern functions give exactly what Lua 5.1's own string library
 * gives, results and errors alike. Each chunk runs twice: in the fixture's shared state inside a
 * CallScope, and in a bare state holding only the base and string libraries. Outcome turns each
 * run into comparable text, and Quote makes literals that carry any byte, including zero. Differs
 * compares the two runs and folds in any run errors the fixture recorded. One test walks a fixed
 * list of malformed patterns, some reached by a match and some not; the other sweeps seeded random
 * cases.
 */
#include "Script_TestEngine.h"

#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// Every result with its type, byte for byte, or the error the chunk raises
// with its place ("case:<line>:").
std::string Outcome(lua_State* L, const std::string& chunk)
{
    // The stack height before loading marks where results begin, so only values this chunk pushed
    // are rendered, and lua_settop at the end drops them again whether the chunk succeeded or
    // failed.
    const int base = lua_gettop(L);
    std::string out;
    std::size_t length = 0;
    // A chunk name starting with '=' is used as it stands, so errors read "case:1: ..." in both
    // states and compare byte for byte.
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=case") != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        const char* text = lua_tolstring(L, -1, &length);
        out = "error: " + (text ? std::string(text, length) : std::string("(not a string)"));
    } else {
        // Each result becomes its type name, then for booleans, strings and numbers a space and
        // its value, then a newline; "return 1, nil, {}" gives "number 1\nnil\ntable\n". Tables
        // and functions show only their type, so their addresses, which differ between states,
        // never cause a mismatch.
        for (int i = base + 1; i <= lua_gettop(L); ++i) {
            out += luaL_typename(L, i);
            if (lua_isboolean(L, i)) {
                out += lua_toboolean(L, i) ? " true" : " false";
            } else if (lua_isstring(L, i)) {
                const char* text = lua_tolstring(L, i, &length);
                out += ' ';
                out.append(text, length);
            }
            out += '\n';
        }
    }
    lua_settop(L, base);
    return out;
}

// A Lua string literal of any bytes.
std::string Quote(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // A zero byte is tested first because strchr also matches the terminator of its set and
        // would let the zero through as a raw byte.
        if (byte != 0 && (std::isalnum(byte) || std::strchr(" ()[]%^$*+-?.", byte))) {
            out += c;
        } else {
            char escape[8];
            // Always three decimal digits, so a digit kept right after the escape cannot be read
            // as part of it: a zero followed by '1' becomes "\0001".
            std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(byte));
            out += escape;
        }
    }
    return out + "'";
}

// Joins any values with their types, for captures handed to a function.
const char kJoin[] = "function Join(...)\n"
                     "  local r = ''\n"
                     "  for i = 1, select('#', ...) do\n"
                     "    local v = select(i, ...)\n"
                     "    r = r .. type(v) .. ':' .. tostring(v) .. ' '\n"
                     "  end\n"
                     "  return r\n"
                     "end\n";

// The same chunks through the engine's string functions, in a run that
// charges them, and through Lua 5.1's own string library in a state that
// has nothing else.
class PatternMatcher : public ScriptTest::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Only base and string are opened, each through lua_call as Lua 5.1 requires, so this
        // state shows the stock string library's behaviour with nothing else in play.
        plain = luaL_newstate();
        ASSERT_NE(plain, nullptr);
        lua_pushcfunction(plain, luaopen_base);
        lua_call(plain, 0, 0);
        lua_pushcfunction(plain, luaopen_string);
        lua_call(plain, 0, 0);
        // Join must exist in both states before any gmatch or function-replacement case; an empty
        // outcome means the definition ran and returned nothing.
        ASSERT_EQ(Outcome(plain, kJoin), "");
        ASSERT_EQ(Outcome(Shared(), kJoin), "");
    }
    void TearDown() override
    {
        if (plain)
            lua_close(plain);
        Engine::TearDown();
    }
    // Empty when both give the same, else what each gave. Lua's outcome
    // goes to *luaOutcome when asked for.
    std::string Differs(const std::string& chunk, std::string* luaOutcome = nullptr)
    {
        std::string engine;
        {
            // Only the engine run is inside the scope; it closes before the plain state runs.
            Lua::ScriptEngine::CallScope call("patterns");
            engine = Outcome(Shared(), chunk);
        }
        const std::string lua = Outcome(plain, chunk);
        if (luaOutcome)
            *luaOutcome = lua;
        // Errors recorded by the fixture during the engine run count as a difference even when
        // both outcomes match, and they are cleared so the next case starts with none.
        if (engine == lua && errors.empty())
            return std::string();
        std::string report = chunk + "\n  engine: " + engine + "\n  Lua 5.1: " + lua;
        for (const std::string& error : errors)
            report += "\n  run error: " + error;
        errors.clear();
        return report;
    }
    lua_State* plain = nullptr;
};

TEST_F(PatternMatcher, GivesLuaResultsAndErrorsWhereLuaRaisesThem)
{
    const char* const chunks[] = {
        // A malformed item that no match reaches raises nothing.
        "return string.find('abc', 'x[')",
        "return string.gsub('abc', 'x%', 'y')",
        "return string.find('abc', 'x%1')",
        "return string.find('abc', 'x%b')",
        "return string.find('abc', 'x%b(')",
        "return string.find('abc', 'x%f')",
        "return string.find('abc', 'x%f[a')",
        "return string.find('abc', 'x%0')",
        "return string.find('abc', '[x])')",
        "return string.find('abc', '[x](a%1)')",
        "return string.find('abc', 'x' .. string.rep('()', 33))",
        "return string.find('abc', 'x' .. string.rep('(a)', 33))",
        "return string.find(string.rep('a', 40), string.rep('(a)', 33))",
        "return string.match('abc', '^b[')",
        "return string.gsub('abc', '^b%', '')",
        "return string.gmatch('abc', 'x[^')()",
        "return string.gsub('xbc', 'x[', 'y', 0)",
        "return string.gsub('abc', '[abc]x%', function() error('called') end)",
        "return string.find('aaa', 'a*b%')",
        "return string.find('aaa', 'a-b[')",
        "return string.find('abc', '$%')",
        "return string.find('abc', '()%1')",
        "return string.find('abc', 'x[\\0]')",
        // Reached, it raises Lua's error with the caller's place.
        "return string.find('xbc', 'x[')",
        "return string.gsub('xbc', 'x%', 'y')",
        "return string.find('abcx', 'x%1')",
        "return string.find('xbc', 'x%b')",
        "return string.find('xbc', 'x%bx')",
        "return string.find('xbc', 'x%f')",
        "return string.find('xbc', 'x%f[a')",
        "return string.find('xbc', 'x%0')",
        "return string.find('xbc', '[x])')",
        "return string.find('xbc', '[x](b%1)')",
        "return string.find('ab', '(a)%2')",
        "return string.find('xbc', 'x' .. string.rep('()', 33))",
        "return string.find(string.rep('a', 40), 'a' .. string.rep('(a)', 33))",
        "return string.find('aab', 'a*b%')",
        "return string.match('ab', 'a-b[')",
        "return string.match('abc', '^a[')",
        "return string.gmatch('abc', 'c[%')()",
        "return string.gsub('abcabc', 'c%f[', 'y')",
        "return string.gsub('abc', 'c(', function() error('called') end)",
        "return string.find('', '[')",
        "return string.find('a$', '$%')",
        "return string.find('xbc', 'x[\\0]')",
        "local s = 'xbc'\nreturn string.find(s, 'x[')",
        "return pcall(string.find, 'xbc', 'x[')",
        // Errors that only a match's captures raise.
        "return string.find('a', '(a')",
        "return string.gsub('a', '(a', 'x')",
        "return string.gsub('a', '(a', '%1')",
        "return string.gsub('a', '(a)', '%2')",
        "return string.gsub('a', 'a', '%1')",
    };
    // Every chunk is reported on its own, so one mismatch does not hide the rest.
    for (const char* chunk : chunks)
        EXPECT_EQ(Differs(chunk), "");
}

// Pieces of patterns: items, sets, repetitions, anchors and captures, and
// the malformed ones (an escape or a set left open, %b and %f cut short,
// references to captures that are missing or still open, a stray ')',
// more than 32 captures, a zero byte that ends the pattern).
const std::string kPieces[] = {
    "a", "b", "(", ")", ".", "%a", "%A", "%d", "%s", "%%", "%(", "%]", "[ab]", "[^a]", "[a-c]", "[]]", "[^]a]",
    "[%a(]", "[a-]", "()", "%1", "%2", "%b()", "%bab", "%f[a]", "%f[%a]", "%f[^(]", "$", "^", "*", "+", "-", "?",
    "%", "[", "[^", "[%", "%b", "%b(", "%f", "%fa", "%f[", "%0", "%9", "()()()()()()()()()()()()()()()()()",
    std::string(1, '\0'),
};
// The literal ends in an explicit zero before its implicit terminator; taking sizeof minus one
// keeps the explicit zero as a possible subject byte and leaves out only the terminator.
const char kSubjectBytes[] = "aaabb(()]%1 \0";
const char* const kReplacements[] = {"x", "%0", "%1", "%2", "%%", "%", "<%1%0>"};

std::string RandomCase(std::mt19937& random)
{
    auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::string pattern;
    // One to seven pieces, chosen freely, so malformed and unbalanced patterns come up as often as
    // well-formed ones.
    for (std::size_t pieces = 1 + below(7); pieces > 0; --pieces)
        pattern += kPieces[below(sizeof kPieces / sizeof kPieces[0])];
    std::string subject;
    // Zero to nine bytes, so the empty subject is included.
    for (std::size_t bytes = below(10); bytes > 0; --bytes)
        subject += kSubjectBytes[below(sizeof kSubjectBytes - 1)];
    const std::string s = Quote(subject);
    const std::string p = Quote(pattern);
    // Start positions run from -2 to size+2; for a 3-byte subject below(8) gives 0..7, minus 2
    // gives -2..5, covering negative, zero and past-the-end starts.
    const std::string position = std::to_string(static_cast<int>(below(subject.size() + 5)) - 2);
    switch (below(7)) {
    case 0: return "return string.find(" + s + ", " + p + ")";
    case 1: return "return string.find(" + s + ", " + p + ", " + position + ")";
    case 2: return "return string.match(" + s + ", " + p + ", " + position + ")";
    case 3:
        // At most twenty calls to the iterator; Join of no values is '', which marks the end and
        // stops the loop, and '|' keeps each match's captures apart.
        return "local r, f = '', string.gmatch(" + s + ", " + p + ")\n"
               "for i = 1, 20 do local j = Join(f()) r = r .. j .. '|' if j == '' then break end end\n"
               "return r";
    case 4:
        return "return string.gsub(" + s + ", " + p + ", " +
               Quote(kReplacements[below(sizeof kReplacements / sizeof kReplacements[0])]) + ", " +
               std::to_string(below(12)) + ")";
    case 5:
        return "local log = ''\n"
               "local r, n = string.gsub(" + s + ", " + p +
               ", function(...) log = log .. Join(...) .. '|' return (...) end)\n"
               "return r, n, log";
    // With a table, the first capture, or the whole match when there are no captures, is the key;
    // false for 'b' keeps the original text, and [1] is reached only when a capture is the number
    // 1.
    default: return "return string.gsub(" + s + ", " + p + ", {a = 'A', b = false, [1] = 'one'})";
    }
}

TEST_F(PatternMatcher, RandomPatternsGiveLuaResultsAndErrors)
{
    // A fixed seed makes the sweep repeat the same cases on every run.
    std::mt19937 random(20240517);
    int failures = 0;
    int raised = 0;
    const int kCases = 20000;
    for (int i = 0; i < kCases; ++i) {
        const std::string chunk = RandomCase(random);
        std::string lua;
        const std::string difference = Differs(chunk, &lua);
        // The first few differences are shown, all are counted.
        if (!difference.empty() && ++failures <= 10)
            ADD_FAILURE() << difference;
        // The counted errors come from the plain state, so they measure the sweep itself and not
        // the engine.
        if (lua.compare(0, 6, "error:") == 0)
            ++raised;
    }
    EXPECT_EQ(failures, 0);
    // The sweep holds both kinds.
    EXPECT_GT(raised, kCases / 20);
    EXPECT_LT(raised, kCases / 2);
}

} // namespace
