#pragma once

#include <cstddef>

struct lua_State;

namespace Lua {

// Lua 5.1's string patterns (character classes, sets, the four repetitions,
// captures, position captures, back references, %b and %f, anchors) over
// one subject, matched without recursion: the pattern is compiled into a
// list of items and alternatives wait on a stack of at most one entry per
// item, so no pattern can overflow the C stack. Every item tried, every
// character scanned and every step back is charged to the running
// script's instruction budget. Compiled patterns beyond a small inline
// size live in a userdata left on the stack (charged to the scripts'
// memory). Errors are raised in L; the matcher holds nothing that needs
// destroying, so they may unwind through it.
class LuaPatternMatcher {
public:
    static const int kMaxCaptures = 32;

    // Compiles the pattern (up to its first zero byte; a leading '^' is an
    // anchor when `anchors` is set) for the subject. A malformed item
    // raises its error in L when a match reaches it, as in Lua 5.1.
    LuaPatternMatcher(lua_State* L, const char* pattern, std::size_t patternLength, const char* subject,
                      std::size_t subjectLength, bool anchors);

    bool IsAnchored() const { return m_anchored; }
    // The end of a match that starts at `start` (an offset of the subject),
    // or -1 when none does.
    long long MatchAt(std::size_t start);
    // The first match at `start` or later (only at `start` when anchored):
    // its start, and its end in *end; -1 when there is none.
    long long Find(std::size_t start, std::size_t* end);
    int GetCaptureCount() const { return m_captureCount; }
    // Pushes capture i of the last match (start, end); with no captures,
    // index 0 is the whole match. Returns 1.
    int PushCapture(int i, std::size_t start, std::size_t end);
    // Pushes every capture, or the whole match when there is none and
    // wholeIfNone is set; returns the count.
    int PushCaptures(std::size_t start, std::size_t end, bool wholeIfNone);
    // Charges the steps not yet charged.
    void Flush();

    struct Item {
        unsigned char op;
        unsigned char repeat;
        unsigned char first;
        unsigned char second;
        int index;
    };
    struct Choice {
        int item;
        std::size_t start;
        std::size_t count;
    };
    struct Capture {
        std::size_t start;
        long long length;
    };

private:
    static const int kInlineItems = 24;
    static const int kInlineSets = 4;

    // Counts (fill false) or writes (fill true) the items and sets.
    void Parse(bool fill);
    std::size_t ParseSet(std::size_t open, int set, bool fill);
    bool Single(const Item& item, unsigned char c) const;
    bool InSet(int set, unsigned char c) const;
    void Step(long long steps = 1);
    int PushOne(int i, std::size_t start, std::size_t end);

    lua_State* m_L;
    const char* m_pattern;
    std::size_t m_patternLength;
    const char* m_subject;
    std::size_t m_subjectLength;
    bool m_anchored;
    std::size_t m_first;
    int m_itemCount;
    int m_setCount;
    int m_captureCount;
    long long m_steps;
    Item* m_items;
    unsigned char (*m_sets)[32];
    Choice* m_choices;
    Capture m_captures[kMaxCaptures];
    bool m_closed[kMaxCaptures];
    Item m_inlineItems[kInlineItems];
    Choice m_inlineChoices[kInlineItems];
    unsigned char m_inlineSets[kInlineSets][32];
};

} // namespace Lua
