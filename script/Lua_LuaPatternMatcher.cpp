/*
 * Compiles a pattern into an Item list in two parses and runs it without recursion. The
 * constructor counts items and sets first and, when they outgrow the inline arrays, points
 * m_items, m_choices and m_sets into one userdata block before the second parse writes them.
 * MatchAt walks the items, pushing a Choice wherever a repetition could match differently and
 * returning to the latest one on failure. Find retries it at later offsets, and the push methods
 * read the Captures it left.
 */
#include "script/Lua_LuaPatternMatcher.h"

#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>

#include <cctype>
#include <cstring>

namespace Lua {

namespace {

// What an item does; only OpChar, OpAny, OpClass and OpSet test a single character, and only they
// can carry a repetition suffix.
enum Op : unsigned char {
    OpChar,
    OpAny,
    OpClass,
    OpSet,
    OpOpen,
    OpPosition,
    OpClose,
    OpBalance,
    OpFrontier,
    OpBackReference,
    OpEnd,
    OpMalformed,
};

// Lua 5.1's texts for a malformed item, raised when a match reaches it.
enum Malformed { TooManyCaptures, InvalidPatternCapture, EndsWithEscape, Unbalanced, FrontierWithoutSet,
                 InvalidCaptureIndex, MissingBracket };
const char* const kMalformedTexts[] = {
    "too many captures",
    "invalid pattern capture",
    "malformed pattern (ends with '%')",
    "unbalanced pattern",
    "missing '[' after '%f' in pattern",
    "invalid capture index",
    "malformed pattern (missing ']')",
};

enum Repeat : unsigned char { Once, Star, Plus, Lazy, Optional };

// Capture lengths that are not lengths: kUnfinished once a '(' has been passed but not its ')',
// and kPosition for a '()' capture, which is pushed as its 1-based position.
const long long kUnfinished = -1;
const long long kPosition = -2;
// Steps gathered before they are charged in one go.
const long long kChargeEvery = 4096;

// %a, %d, ... and their complements; any other character stands for itself.
bool ClassMatches(unsigned char letter, unsigned char c)
{
    bool matches = false;
    switch (std::tolower(letter)) {
    case 'a': matches = std::isalpha(c) != 0; break;
    case 'c': matches = std::iscntrl(c) != 0; break;
    case 'd': matches = std::isdigit(c) != 0; break;
    case 'l': matches = std::islower(c) != 0; break;
    case 'p': matches = std::ispunct(c) != 0; break;
    case 's': matches = std::isspace(c) != 0; break;
    case 'u': matches = std::isupper(c) != 0; break;
    case 'w': matches = std::isalnum(c) != 0; break;
    case 'x': matches = std::isxdigit(c) != 0; break;
    case 'z': matches = c == 0; break;
    // A letter with no class, or any other character, is literal: %. matches only '.', and %q only
    // 'q'.
    default: return letter == c;
    }
    // An upper-case class letter negates: for %D and '5', matches is true and false is returned.
    return std::isupper(letter) ? !matches : matches;
}

void AddToSet(unsigned char* bits, unsigned char c)
{
    // Sets bit c & 7 of byte c >> 3, so 'A' (65) sets bit 1 of byte 8.
    bits[c >> 3] = static_cast<unsigned char>(bits[c >> 3] | (1u << (c & 7)));
}

} // namespace

LuaPatternMatcher::LuaPatternMatcher(lua_State* L, const char* pattern, std::size_t patternLength,
                                     const char* subject, std::size_t subjectLength, bool anchors)
    : m_L(L), m_pattern(pattern), m_patternLength(patternLength), m_subject(subject),
      m_subjectLength(subjectLength), m_anchored(false), m_first(0), m_itemCount(0), m_setCount(0),
      m_captureCount(0), m_steps(0), m_items(m_inlineItems), m_sets(m_inlineSets), m_choices(m_inlineChoices)
{
    const void* zero = std::memchr(pattern, 0, patternLength);
    if (zero)
        m_patternLength = static_cast<std::size_t>(static_cast<const char*>(zero) - pattern);
    // With m_first at 1, both parses start after the '^'; without anchors, a leading '^' is an
    // ordinary character.
    if (anchors && m_patternLength > 0 && pattern[0] == '^') {
        m_anchored = true;
        m_first = 1;
    }
    Parse(false);
    // One block holds all items, then as many Choices as items, which is the stack's depth limit,
    // then a 32-byte bitmap per set.
    if (m_itemCount > kInlineItems || m_setCount > kInlineSets) {
        const std::size_t items = static_cast<std::size_t>(m_itemCount);
        const std::size_t bytes = items * (sizeof(Item) + sizeof(Choice)) + static_cast<std::size_t>(m_setCount) * 32;
        // The block's size is also charged to the budget, converted at
        // ScriptEngine::kBytesPerInstruction bytes per step.
        Step(static_cast<long long>(bytes) / ScriptEngine::kBytesPerInstruction);
        // Left on L's stack, the userdata keeps the block alive while the matcher uses it.
        char* block = static_cast<char*>(lua_newuserdata(L, bytes));
        m_items = reinterpret_cast<Item*>(block);
        m_choices = reinterpret_cast<Choice*>(block + items * sizeof(Item));
        m_sets = reinterpret_cast<unsigned char(*)[32]>(block + items * (sizeof(Item) + sizeof(Choice)));
    }
    Parse(true);
}

// Scans the set whose '[' is at open and returns the index of its ']', or the pattern's length
// when none closes it, so the caller's + 1 overshoots and flags MissingBracket. With fill, it also
// builds the 256-bit bitmap m_sets[set].
std::size_t LuaPatternMatcher::ParseSet(std::size_t open, int set, bool fill)
{
    const char* p = m_pattern;
    const std::size_t n = m_patternLength;
    std::size_t i = open + 1;
    bool negate = false;
    if (i < n && p[i] == '^') {
        negate = true;
        ++i;
    }
    const std::size_t body = i;
    // The first character of the body is taken as it is, even a ']'. With
    // no ']' to close the set, the pattern's length is returned.
    for (;;) {
        if (i >= n)
            return n;
        // Each pass takes one character, or a '%' with the one after it, before testing for ']':
        // in "[]a]" the first ']' is a member and the set closes at index 3.
        const char c = p[i++];
        if (c == '%') {
            if (i >= n)
                return n;
            ++i;
        }
        if (i >= n)
            return n;
        if (p[i] == ']')
            break;
    }
    const std::size_t close = i;
    Step(static_cast<long long>(close - open));
    if (!fill)
        return close;
    unsigned char* bits = m_sets[set];
    std::memset(bits, 0, 32);
    // Filling tests every character a class or range covers: that is the
    // work charged, not the item.
    for (std::size_t j = body; j < close;) {
        const unsigned char c = static_cast<unsigned char>(p[j]);
        if (c == '%') {
            // All 256 bytes are tested against the class; p[j + 1] lies inside the set because the
            // scan kept each '%' with its follower.
            const unsigned char letter = static_cast<unsigned char>(p[j + 1]);
            Step(256);
            for (int k = 0; k < 256; ++k)
                if (ClassMatches(letter, static_cast<unsigned char>(k)))
                    AddToSet(bits, static_cast<unsigned char>(k));
            j += 2;
        } else if (j + 2 < close && p[j + 1] == '-') {
            const unsigned char last = static_cast<unsigned char>(p[j + 2]);
            // A reversed range such as "z-a" adds nothing but is charged one step; k is unsigned,
            // so a range ending at 255 stops at 256.
            Step(last >= c ? last - c + 1 : 1);
            for (unsigned k = c; k <= last; ++k)
                AddToSet(bits, static_cast<unsigned char>(k));
            j += 3;
        } else {
            AddToSet(bits, c);
            ++j;
        }
    }
    // Negation flips all 256 bits, so "[^%d]" holds every byte except the digits.
    if (negate)
        for (int k = 0; k < 32; ++k)
            bits[k] = static_cast<unsigned char>(~bits[k]);
    return close;
}

// Runs once to count and once to write; the counters stay local and are committed at the end.
void LuaPatternMatcher::Parse(bool fill)
{
    const char* p = m_pattern;
    const std::size_t n = m_patternLength;
    int items = 0;
    int sets = 0;
    int captures = 0;
    // Captures still open, innermost last.
    int open[kMaxCaptures];
    int openCount = 0;
    // Captures whose ')' or '()' has been parsed so far; a back reference may name only these.
    bool closed[kMaxCaptures] = {};
    std::size_t i = m_first;
    while (i < n) {
        Item item = {OpChar, Once, 0, 0, 0};
        bool single = false;
        int malformed = -1;
        const std::size_t at = i;
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '(' && captures >= kMaxCaptures) {
            malformed = TooManyCaptures;
        } else if (c == '(') {
            const bool position = i + 1 < n && p[i + 1] == ')';
            item.op = position ? OpPosition : OpOpen;
            item.index = captures;
            if (position) {
                closed[captures] = true;
                i += 2;
            } else {
                open[openCount++] = captures;
                ++i;
            }
            ++captures;
        } else if (c == ')' && openCount == 0) {
            malformed = InvalidPatternCapture;
        } else if (c == ')') {
            item.op = OpClose;
            item.index = open[--openCount];
            closed[item.index] = true;
            ++i;
        } else if (c == '$' && i + 1 == n) {
            item.op = OpEnd;
            ++i;
        } else if (c == '%' && i + 1 >= n) {
            malformed = EndsWithEscape;
        } else if (c == '%') {
            const unsigned char next = static_cast<unsigned char>(p[i + 1]);
            const int reference = next - '1';
            if (next == 'b' && i + 3 >= n) {
                malformed = Unbalanced;
            } else if (next == 'b') {
                item.op = OpBalance;
                item.first = static_cast<unsigned char>(p[i + 2]);
                item.second = static_cast<unsigned char>(p[i + 3]);
                i += 4;
            } else if (next == 'f' && (i + 2 >= n || p[i + 2] != '[')) {
                malformed = FrontierWithoutSet;
            } else if (next == 'f') {
                item.op = OpFrontier;
                item.index = sets;
                i = ParseSet(i + 2, sets++, fill) + 1;
            } else if (std::isdigit(next) && (reference < 0 || reference >= captures || !closed[reference])) {
                malformed = InvalidCaptureIndex;
            } else if (std::isdigit(next)) {
                item.op = OpBackReference;
                item.index = reference;
                i += 2;
            } else {
                // A letter after '%' is a class test, even one that ClassMatches treats literally;
                // any other character after '%' is escaped, as in "%.", and matches itself.
                item.op = std::isalpha(next) ? OpClass : OpChar;
                item.first = next;
                single = true;
                i += 2;
            }
        } else if (c == '[') {
            item.op = OpSet;
            item.index = sets;
            i = ParseSet(i, sets++, fill) + 1;
            single = true;
        } else {
            item.op = c == '.' ? OpAny : OpChar;
            item.first = c;
            single = true;
            ++i;
        }
        // A set that no ']' closes: its scan read the rest of the pattern.
        if (i > n) {
            malformed = MissingBracket;
            // ParseSet returned before charging an unclosed set's scan, so the rest of the pattern
            // is charged here.
            Step(static_cast<long long>(n - at));
        }
        // Kept as an item that raises its error only when a match reaches
        // it, as in Lua 5.1; nothing after it can be reached.
        if (malformed >= 0) {
            // Setting i to n ends the parse, so the malformed item is always the last one.
            item = {OpMalformed, Once, 0, 0, malformed};
            single = false;
            i = n;
        }
        // A suffix is read only after a single-character item; after a capture or anchor, a '*'
        // becomes its own literal item.
        if (single && i < n) {
            switch (p[i]) {
            case '*': item.repeat = Star; ++i; break;
            case '+': item.repeat = Plus; ++i; break;
            case '-': item.repeat = Lazy; ++i; break;
            case '?': item.repeat = Optional; ++i; break;
            default: break;
            }
        }
        if (fill)
            m_items[items] = item;
        ++items;
    }
    Step(items);
    m_itemCount = items;
    m_setCount = sets;
    m_captureCount = captures;
    for (int k = 0; k < captures; ++k)
        m_closed[k] = closed[k];
}

// Up to kChargeEvery - 1 steps can stay uncharged until the next Step or Flush.
void LuaPatternMatcher::Step(long long steps)
{
    m_steps += steps;
    if (m_steps >= kChargeEvery)
        Flush();
}

void LuaPatternMatcher::Flush()
{
    const long long steps = m_steps;
    m_steps = 0;
    if (steps > 0)
        ScriptEngine::ChargeWork(m_L, steps);
}

bool LuaPatternMatcher::InSet(int set, unsigned char c) const
{
    return (m_sets[set][c >> 3] >> (c & 7)) & 1u;
}

bool LuaPatternMatcher::Single(const Item& item, unsigned char c) const
{
    switch (item.op) {
    case OpChar: return item.first == c;
    case OpAny: return true;
    case OpClass: return ClassMatches(item.first, c);
    default: return InSet(item.index, c);
    }
}

// k is the current item, s is the subject offset and top is the height of m_choices.
long long LuaPatternMatcher::MatchAt(std::size_t start)
{
    const unsigned char* subject = reinterpret_cast<const unsigned char*>(m_subject);
    const std::size_t length = m_subjectLength;
    std::size_t s = start;
    int k = 0;
    int top = 0;
    for (;;) {
        Step();
        if (k == m_itemCount)
            return static_cast<long long>(s);
        const Item& item = m_items[k];
        bool matched = true;
        switch (item.op) {
        case OpOpen:
            m_captures[item.index].start = s;
            m_captures[item.index].length = kUnfinished;
            break;
        case OpPosition:
            m_captures[item.index].start = s;
            m_captures[item.index].length = kPosition;
            break;
        case OpClose:
            m_captures[item.index].length = static_cast<long long>(s - m_captures[item.index].start);
            break;
        case OpEnd:
            matched = s == length;
            break;
        case OpMalformed:
            // The steps done so far are charged before luaL_error, which does not return.
            Flush();
            luaL_error(m_L, "%s", kMalformedTexts[item.index]);
            break;
        case OpBalance: {
            matched = false;
            // For "%b()" over "(a(b))c" at 0, depth goes 1, 2, 1, 0 and stops at index 5, so s
            // becomes 6.
            if (s < length && subject[s] == item.first) {
                int depth = 1;
                std::size_t j = s + 1;
                for (; j < length; ++j) {
                    if (subject[j] == item.second) {
                        if (--depth == 0)
                            break;
                    } else if (subject[j] == item.first) {
                        ++depth;
                    }
                }
                Step(static_cast<long long>(j - s));
                if (j < length) {
                    s = j + 1;
                    matched = true;
                }
            }
            break;
        }
        case OpFrontier: {
            // Both sides beyond the subject count as the zero byte, so "%f[%a]" matches at offset
            // 0 of "ab".
            const unsigned char previous = s == 0 ? 0 : subject[s - 1];
            const unsigned char current = s < length ? subject[s] : 0;
            matched = !InSet(item.index, previous) && InSet(item.index, current);
            break;
        }
        case OpBackReference: {
            const Capture& capture = m_captures[item.index];
            // Fails on a position or unfinished capture, whose length is negative, and when too
            // little subject is left; the compare is charged one step per 16 bytes.
            matched = capture.length >= 0 && length - s >= static_cast<std::size_t>(capture.length) &&
                      std::memcmp(subject + capture.start, subject + s, static_cast<std::size_t>(capture.length)) == 0;
            if (capture.length > 0)
                Step(capture.length / 16);
            if (matched)
                s += static_cast<std::size_t>(capture.length);
            break;
        }
        default:
            switch (item.repeat) {
            case Once:
                matched = s < length && Single(item, subject[s]);
                if (matched)
                    ++s;
                break;
            case Optional:
                if (s < length && Single(item, subject[s])) {
                    m_choices[top++] = {k, s, 0};
                    ++s;
                }
                break;
            case Lazy:
                m_choices[top++] = {k, s, 0};
                break;
            // Greedy: takes the longest run, then gives back one character per retry; "a*" over
            // "aaab" takes 3 and then retries at 2, 1 and 0.
            default: {
                std::size_t count = 0;
                while (s + count < length && Single(item, subject[s + count]))
                    ++count;
                Step(static_cast<long long>(count));
                const std::size_t least = item.repeat == Plus ? 1 : 0;
                matched = count >= least;
                // With nothing to give back, as for '+' with a run of one, no choice is kept.
                if (count > least)
                    m_choices[top++] = {k, s, count};
                s += count;
                break;
            }
            }
            break;
        }
        if (matched) {
            ++k;
            continue;
        }
        // Back to the latest alternative.
        for (;;) {
            if (top == 0)
                return -1;
            Step();
            Choice& choice = m_choices[top - 1];
            const Item& from = m_items[choice.item];
            k = choice.item + 1;
            if (from.repeat == Optional) {
                s = choice.start;
                --top;
                break;
            }
            if (from.repeat == Lazy) {
                const std::size_t at = choice.start + choice.count;
                // A Lazy choice stays on the stack while it can grow, and is dropped once the next
                // character does not match.
                if (at < length && Single(from, subject[at])) {
                    ++choice.count;
                    s = at + 1;
                    break;
                }
                --top;
                continue;
            }
            // Gives back one character; at the least count the choice is popped, but this retry
            // still runs.
            --choice.count;
            s = choice.start + choice.count;
            if (choice.count <= (from.repeat == Plus ? 1u : 0u))
                --top;
            break;
        }
    }
}

// Tries offsets up to and including the subject's length, so an empty match at the end can be
// found; when anchored, only start is tried.
long long LuaPatternMatcher::Find(std::size_t start, std::size_t* end)
{
    for (std::size_t at = start;; ++at) {
        const long long e = MatchAt(at);
        if (e >= 0) {
            *end = static_cast<std::size_t>(e);
            return static_cast<long long>(at);
        }
        if (m_anchored || at >= m_subjectLength)
            return -1;
    }
}

int LuaPatternMatcher::PushOne(int i, std::size_t start, std::size_t end)
{
    if (i >= m_captureCount) {
        if (i != 0)
            luaL_error(m_L, "invalid capture index");
        lua_pushlstring(m_L, m_subject + start, end - start);
        return 1;
    }
    const Capture& capture = m_captures[i];
    // A capture that the pattern never closes, or one still open, raises "unfinished capture".
    if (!m_closed[i] || capture.length == kUnfinished)
        luaL_error(m_L, "unfinished capture");
    if (capture.length == kPosition)
        lua_pushinteger(m_L, static_cast<lua_Integer>(capture.start + 1));
    else
        lua_pushlstring(m_L, m_subject + capture.start, static_cast<std::size_t>(capture.length));
    return 1;
}

int LuaPatternMatcher::PushCapture(int i, std::size_t start, std::size_t end)
{
    return PushOne(i, start, end);
}

int LuaPatternMatcher::PushCaptures(std::size_t start, std::size_t end, bool wholeIfNone)
{
    const int count = (m_captureCount == 0 && wholeIfNone) ? 1 : m_captureCount;
    luaL_checkstack(m_L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushOne(i, start, end);
    return count;
}

} // namespace Lua
