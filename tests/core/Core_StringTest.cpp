/*
 * Tests Core::String and its free helpers with tables of inputs and expected results, and each
 * failing case prints its input. Formatting covers the full int range and doubles with 16 fixed
 * decimals, including one far longer than a small buffer. Remove and SubstringFrom are checked at
 * and past the end, and with out-of-range or wrapping arguments. The last test mixes String with
 * std::string in comparisons, construction and concatenation, and as a hash-set key.
 */
#include "core/Core_String.h"

#include <gtest/gtest.h>

#include <climits>
#include <unordered_set>

namespace {

using Core::String;

TEST(String, NumberFormatting)
{
    struct IntCase {
        int value;
        const char* text;
    };
    // INT_MIN is included because its magnitude has no positive int counterpart.
    const IntCase ints[] = {{0, "0"}, {7, "7"}, {-42, "-42"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
    for (const IntCase& c : ints)
        EXPECT_EQ(Core::IntToString(c.value), c.text);

    struct DoubleCase {
        double value;
        const char* text;
    };
    const DoubleCase doubles[] = {
        {1.5, "1.5000000000000000"},
        {0.0, "0.0000000000000000"},
        {-2.25, "-2.2500000000000000"},
        // Longer than any small fixed buffer: all 309 integer digits stay.
        {1e308, nullptr},
    };
    for (const DoubleCase& c : doubles) {
        String text = Core::DoubleToString(c.value);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            // 309 integer digits, the decimal point and 16 fraction digits make 326 characters.
            EXPECT_EQ(text.size(), 309u + 1u + 16u);
            EXPECT_EQ(text.substr(0, 3), "100");
        }
    }
}

TEST(String, EndsWith)
{
    struct Case {
        const char* text;
        const char* suffix;
        bool expected;
    };
    const Case cases[] = {
        {"image.png", ".png", true}, {"image.png", ".PNG", false}, {"png", "image.png", false},
        {"abc", "abc", true},        {"abc", "", true},            {"", "", true},
        {"", "a", false},            {"abcabc", "cab", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).EndsWith(c.suffix), c.expected) << c.text << " / " << c.suffix;
}

TEST(String, Remove)
{
    struct Case {
        const char* text;
        unsigned int position;
        int count;
        const char* expected;
    };
    // For example, position 2 with count 3 removes "cde". Position 5 with count 3 would reach
    // index 8, past the 7 characters, so nothing changes; a negative count also changes nothing.
    // 0xFFFFFFFFu + 2 wraps to 1 in 32-bit unsigned arithmetic.
    const Case cases[] = {
        {"abcdefg", 2, 3, "abfg"},    {"abcdefg", 5, 3, "abcdefg"}, {"abcdefg", 0, 0, "abcdefg"},
        {"abcdefg", 0, 7, ""},        {"abcdefg", 6, 1, "abcdef"},  {"abcdefg", 7, 1, "abcdefg"},
        {"abcdefg", 1, -2, "abcdefg"}, {"", 0, 1, ""},
        // position + count must not wrap around to pass the check
        {"abcdefg", 2, INT_MAX, "abcdefg"}, {"abcdefg", 0xFFFFFFFFu, 2, "abcdefg"},
    };
    for (const Case& c : cases) {
        String text(c.text);
        text.Remove(c.position, c.count);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.position << " " << c.count;
    }
}

TEST(String, SubstringFrom)
{
    struct Case {
        const char* text;
        unsigned int position;
        const char* expected;
    };
    // Any position at or past the length gives an empty string rather than failing.
    const Case cases[] = {
        {"abcdefg", 0, "abcdefg"}, {"abcdefg", 6, "g"}, {"abcdefg", 7, ""}, {"abcdefg", 100, ""}, {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).SubstringFrom(c.position), c.expected) << c.text << " " << c.position;
}

TEST(String, ToWideWidensEachByte)
{
    const char bytes[] = {'A', 'z', '\\', static_cast<char>(0xE9), '\0', '1'};
    // Built with an explicit length, so the embedded '\0' and the byte after it are kept.
    String text(bytes, sizeof(bytes));
    std::u16string wide = text.ToWide();
    ASSERT_EQ(wide.size(), sizeof(bytes));
    EXPECT_EQ(wide[0], u'A');
    EXPECT_EQ(wide[2], u'\\');
    // 0xE9 widens to 0x00E9: each byte is taken as unsigned, not sign-extended from a negative
    // char.
    EXPECT_EQ(wide[3], static_cast<char16_t>(0xE9));
    EXPECT_EQ(wide[4], u'\0');
}

TEST(String, GetFileNameFromPath)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The name is whatever follows the last backslash, so a trailing backslash gives an empty
    // name.
    const Case cases[] = {
        {"C:\\Games\\Resources\\Fonts\\font.png", "font.png"},
        {"font.png", "font.png"},
        {"\\Resources\\Fonts\\", ""},
        {"a/b/c.txt", "a/b/c.txt"}, // only the backslash separates
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core::GetFileNameFromPath(c.path), c.expected) << c.path;
}

TEST(String, MixesWithStandardStrings)
{
    String pooled("a long text that does not fit the small buffer");
    std::string standard("a long text that does not fit the small buffer");
    EXPECT_TRUE(pooled == standard);
    EXPECT_TRUE(standard == pooled);
    EXPECT_FALSE(pooled != standard);
    EXPECT_EQ(pooled.ToStdString(), standard);
    String fromStandard(standard);
    EXPECT_EQ(fromStandard, pooled);
    String joined = pooled + "!";
    EXPECT_TRUE(joined.EndsWith("buffer!"));
    // Using String as a key needs a std::hash specialisation for it; a String built from the
    // std::string finds the pooled entry.
    std::unordered_set<String> set{pooled, joined};
    EXPECT_EQ(set.count(String(standard)), 1u);
}

} // namespace
