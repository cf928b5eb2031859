/*
 * Checks the table that turns key codes into virtual keys in three ways: sample codes give the
 * expected key, no table entry holds a key from a set no code may reach, and codes outside the
 * table give -1.
 */
#include "input/Input_KeyTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(KeyTable, CodesMapToVirtualKeys)
{
    const struct {
        int code;
        int vk;
    } cases[] = {
        {0, 0x01},   {3, 0x04},   {5, 0x06},   {6, 0x08},   {9, 0x0D},   {10, 0x10},
        {15, 0x15},  {17, 0x15},  {18, 0x17},  {21, 0x19},  {22, 0x1B},  {27, 0x20},
        {42, 0x2F},  {43, 0x30},  {52, 0x39},  {53, 0x41},  {63, 0x4B},  {78, 0x5A},
        {79, 0x5B},  {82, 0x5F},  {83, 0x60},  {92, 0x69},  {98, 0x6F},  {99, 0x70},
        {122, 0x87}, {123, 0x90}, {125, 0x92}, {126, 0x92}, {130, 0x96}, {131, 0xA0},
        {136, 0xA5}, {143, 0xAC}, {154, 0xB7}, {155, 0xBA}, {161, 0xC0}, {162, 0xDB},
        {166, 0xDF}, {167, 0xE1}, {173, 0xE7}, {174, 0xE9}, {186, 0xF5}, {187, 0xF6},
        {195, 0xFE},
    };
    // The table is not one-to-one: codes 15 and 17 both give 0x15, and codes 125 and 126 both give
    // 0x92.
    for (const auto& c : cases)
        EXPECT_EQ(Input::KeyCodeToVirtualKey(c.code), c.vk) << "code " << c.code;
}

TEST(KeyTable, KeysWithoutCodeAreNeverReached)
{
    const std::set<int> unmapped = {0x00, 0x07, 0x0A, 0x0B, 0x0E, 0x0F, 0x16, 0x1A, 0x3A, 0x40,
                                    0x5E, 0x88, 0x8F, 0x97, 0x9F, 0xB8, 0xB9, 0xC1, 0xDA, 0xE0,
                                    0xE8, 0xFF};
    // Reads every entry of KeyTable directly rather than through KeyCodeToVirtualKey, so each code
    // below KEY_CODE_COUNT is checked, not just the sampled ones.
    for (int k = 0; k < Input::KEY_CODE_COUNT; ++k)
        EXPECT_EQ(unmapped.count(Input::KeyTable[k]), 0u) << "code " << k;
}

TEST(KeyTable, CodesOutsideTheTableHaveNoKey)
{
    // Covers a negative code, 196 (one past the highest code checked above), 255 and a value far
    // out of range.
    for (int code : {-1, 196, 255, 100000})
        EXPECT_EQ(Input::KeyCodeToVirtualKey(code), -1) << code;
}

} // namespace
