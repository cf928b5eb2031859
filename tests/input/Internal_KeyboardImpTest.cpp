/*
 * Tests KeyboardImp, which polls a key source into per-key records and answers queries by engine
 * key code. A local keyboard reads held states from its source on each Poll. It starts in a reset
 * that skips polls until nothing is held or a poll limit runs out, and it can serialise its
 * non-empty records through GetState. A network keyboard ignores polling and takes records only
 * through SetState. The fake source is filled by virtual-key index while queries use separate key
 * codes, so each test sets one and asserts on the other.
 */
#include "input/Internal_KeyboardImp.h"

#include "FakeSources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Input::KeyboardImp;
using Input::KeyRecord;

// Virtual-key indices, written into the fake source's held array.
constexpr int VK_A = 0x41;
constexpr int VK_K = 0x4B;
// Engine key codes for the same two keys, as the query methods take them.
constexpr int CODE_A = 53;
constexpr int CODE_K = 63;

struct Flags {
    bool pressed, triggered, down, up;
};

// Gathers the four per-key flags for one code so each step can be checked against one row of
// expectations.
Flags Query(Input::Keyboard& kb, int code)
{
    return {kb.IsPressed(code), kb.IsTriggered(code), kb.IsDown(code), kb.IsUp(code)};
}

void ExpectFlags(Input::Keyboard& kb, int code, Flags want, const char* when)
{
    Flags got = Query(kb, code);
    EXPECT_EQ(got.pressed, want.pressed) << when;
    EXPECT_EQ(got.triggered, want.triggered) << when;
    EXPECT_EQ(got.down, want.down) << when;
    EXPECT_EQ(got.up, want.up) << when;
}

// A local keyboard past its start-up reset.
struct LocalKeyboard : ::testing::Test {
    FakeKeyboardSource keys;
    KeyboardImp kb{KeyboardImp::LOCAL, &keys};
    // A poll with nothing held ends the start-up reset at once, so every test below starts with
    // polls being processed.
    void SetUp() override { kb.Poll(); }
};

TEST_F(LocalKeyboard, KeyHeldOverThreePollsThenReleased)
{
    const struct {
        bool held;
        Flags want;
        const char* when;
    } steps[] = {
        {true, {true, true, true, false}, "poll 1"},
        {true, {true, false, false, false}, "poll 2"},
        {true, {true, false, false, false}, "poll 3"},
        {false, {false, false, false, true}, "release"},
        {false, {false, false, false, false}, "after release"},
    };
    // Pressed holds on every poll that sees the key held, and triggered and down are set only on
    // the first such poll. Up is set only on the poll that sees the release and is gone by the
    // next.
    for (const auto& s : steps) {
        keys.held[VK_K] = s.held;
        kb.Poll();
        ExpectFlags(kb, CODE_K, s.want, s.when);
    }
}

TEST_F(LocalKeyboard, ResetWithKeyHeldIgnoresPollsUpToTheLimit)
{
    keys.held[VK_K] = 1;
    kb.Poll();
    kb.Poll();
    ASSERT_TRUE(kb.IsPressed(CODE_K));
    std::vector<unsigned char> idx;
    std::vector<KeyRecord> rec;

    // Reset clears the records at once, so K reads as not held before any poll.
    kb.Reset();
    EXPECT_FALSE(kb.IsPressed(CODE_K));
    // Because K stays held, each of these polls is skipped rather than processed, RESET_POLL_LIMIT
    // times in a row.
    for (int i = 1; i <= KeyboardImp::RESET_POLL_LIMIT; ++i) {
        kb.Poll();
        ASSERT_FALSE(kb.IsPressed(CODE_K)) << "poll " << i;
    }
    // Skipped polls left the change lists of the last processed poll.
    ASSERT_TRUE(kb.GetChangedKeys(idx, rec));
    EXPECT_EQ(idx, std::vector<unsigned char>{VK_K});
    EXPECT_EQ(rec[0].triggered, 0);

    kb.Poll();  // the 121st: processed whatever is held, latch was cleared
    // The reset cleared K's record, so the key held all along counts as a new press with triggered
    // set. One poll later it is merely pressed.
    ExpectFlags(kb, CODE_K, {true, true, true, false}, "poll 121");
    kb.Poll();
    ExpectFlags(kb, CODE_K, {true, false, false, false}, "poll 122");
}

TEST_F(LocalKeyboard, SecondResetDoesNotRestartTheCount)
{
    // K is held before the first reset and never released, so no poll can end the reset early.
    keys.held[VK_K] = 1;
    kb.Reset();
    for (int i = 0; i < 100; ++i)
        kb.Poll();
    // The second Reset keeps the running count: 100 plus 20 skipped polls reach the limit, and the
    // 121st poll triggers K. A restarted count would still be skipping at that point.
    kb.Reset();
    for (int i = 0; i < 20; ++i)
        kb.Poll();
    EXPECT_FALSE(kb.IsPressed(CODE_K));
    kb.Poll();
    EXPECT_TRUE(kb.IsTriggered(CODE_K));
}

TEST_F(LocalKeyboard, ResetEndsAtTheFirstPollWithNothingHeld)
{
    // After Reset with nothing held, the very first poll ends the reset, so a key pressed right
    // after it is processed.
    kb.Reset();
    kb.Poll();
    keys.held[VK_A] = 1;
    kb.Poll();
    ExpectFlags(kb, CODE_A, {true, true, true, false}, "first poll after the reset");
}

TEST_F(LocalKeyboard, EndResetStopsIgnoringPolls)
{
    keys.held[VK_A] = 1;
    kb.Reset();
    // EndReset ends the reset at once even though A is held, so the next poll reports A as
    // triggered.
    kb.EndReset();
    kb.Poll();
    EXPECT_TRUE(kb.IsTriggered(CODE_A));
}

TEST(Keyboard, StartsInResetSoKeysHeldAtStartAreIgnored)
{
    FakeKeyboardSource keys;
    KeyboardImp kb(KeyboardImp::LOCAL, &keys);
    keys.held[VK_A] = 1;
    // A new keyboard starts in reset, so a key already held at its first poll is skipped, not
    // reported.
    kb.Poll();
    EXPECT_FALSE(kb.IsPressed(CODE_A));
    EXPECT_EQ(kb.GetStopKey(), 22);
}

TEST_F(LocalKeyboard, ChangeListsHoldHeldAndReleasedKeysInOrder)
{
    keys.held[VK_K] = 1;
    keys.held[0x20] = 1;
    kb.Poll();
    keys.held[VK_K] = 0;
    keys.held[VK_A] = 1;
    kb.Poll();
    std::vector<unsigned char> idx;
    std::vector<KeyRecord> rec;
    // The change lists carry every key with any flag after the last processed poll, sorted by
    // virtual-key index: space 0x20 still held, A 0x41 just pressed, K 0x4B just released.
    ASSERT_TRUE(kb.GetChangedKeys(idx, rec));
    EXPECT_EQ(idx, (std::vector<unsigned char>{0x20, VK_A, VK_K}));
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].pressed, 1);  // space still held
    EXPECT_EQ(rec[0].triggered, 0);
    EXPECT_EQ(rec[1].triggered, 1);  // A went down
    EXPECT_EQ(rec[2].up, 1);         // K released

    // The first poll after releasing everything marks the keys up and the second clears them. With
    // no record left to list, GetChangedKeys returns false.
    keys.ReleaseAll();
    kb.Poll();
    kb.Poll();
    EXPECT_FALSE(kb.GetChangedKeys(idx, rec));
}

TEST_F(LocalKeyboard, VirtualKey255IsNeverPolled)
{
    // Index 0xFF is never read even when held, so no record gets a flag and GetState has nothing
    // to write.
    keys.held[0xFF] = 1;
    kb.Poll();
    void* data;
    unsigned int length;
    kb.GetState(data, length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST_F(LocalKeyboard, AnyKeyAndFirstKeySkipMouseButtonsAndCancel)
{
    const struct {
        std::vector<int> held;
        bool any;
        bool found;
        int first;
    } cases[] = {
        {{0x01}, false, false, 0},
        {{0x01, 0x02, 0x03, 0x04, 0x05}, false, false, 0},
        {{0x06}, true, false, 0},  // second extra button: counted but has no code >= 6
        {{0xA0, 0x10, VK_A}, true, true, 10},  // generic Shift comes first
        {{VK_A, VK_K}, true, true, CODE_A},
        {{0xFE}, true, true, 195},
    };
    // Each case releases everything and polls once so the earlier keys are up, then its held set
    // goes down together on the next poll, which also clears those up flags. Because every key
    // went down on the same poll, GetPressed and GetTriggered agree, and a failed search leaves
    // code at -5.
    for (const auto& c : cases) {
        keys.ReleaseAll();
        kb.Poll();
        for (int vk : c.held)
            keys.held[vk] = 1;
        kb.Poll();
        EXPECT_EQ(kb.AnyKey(), c.any);
        int code = -5;
        EXPECT_EQ(kb.GetPressed(code), c.found);
        EXPECT_EQ(code, c.found ? c.first : -5);
        code = -5;
        EXPECT_EQ(kb.GetTriggered(code), c.found);
        EXPECT_EQ(code, c.found ? c.first : -5);
    }
}

TEST_F(LocalKeyboard, CodesOutsideTheTableQueryAsNotHeld)
{
    // Everything held: an unchecked code would read some record as held.
    std::memset(keys.held, 1, sizeof keys.held);
    // With every index held, a code that slipped past the range check would land on a held record,
    // so a false answer shows the check works.
    kb.Poll();
    // Codes below 0 or from 196 up lie outside the table; 1 << 20 checks a value far past it.
    for (int code : {-1, 196, 255, 1 << 20}) {
        EXPECT_FALSE(kb.IsPressed(code)) << code;
        EXPECT_FALSE(kb.IsTriggered(code)) << code;
        EXPECT_FALSE(kb.IsDown(code)) << code;
        EXPECT_FALSE(kb.IsUp(code)) << code;
        EXPECT_EQ(kb.GetKeyAsChar(code), 0) << code;
    }
}

TEST_F(LocalKeyboard, KeyAsChar)
{
    const struct {
        int code;
        bool shift;  // left Shift (VK 0xA0)
        bool rightShift;
        bool caps;
        bool num;
        char want;
    } cases[] = {
        {53, true, false, true, false, 'a'},
        {53, false, false, false, false, 'a'},
        {53, false, false, true, false, 'A'},
        {53, true, false, false, false, 'A'},
        {78, false, true, false, false, 'Z'},
        {7, false, false, false, false, '\t'},
        {9, true, false, false, false, '\n'},
        {27, false, false, false, false, ' '},
        {43, false, false, false, false, '0'},
        {43, true, false, false, false, ')'},
        {44, true, false, false, false, '!'},
        {45, true, false, true, false, '@'},
        {49, true, false, false, false, '^'},
        {52, true, false, false, false, '('},
        {84, false, false, false, false, 0},
        {84, false, false, false, true, '1'},
        {92, true, false, false, true, '9'},
        {94, false, false, false, false, '+'},
        {93, false, false, false, false, '*'},
        {96, false, false, false, false, '-'},
        {98, false, false, false, false, '/'},
        {97, false, false, false, false, 0},
        {97, false, false, false, true, '.'},
        {155, false, false, false, false, ';'},
        {155, true, false, false, false, ':'},
        {158, true, false, false, false, '_'},
        {161, true, false, false, false, '~'},
        {163, false, false, false, false, '\\'},
        {163, true, false, false, false, '|'},
        {165, false, false, false, false, '\''},
        {165, true, false, false, false, '"'},
        {99, false, false, false, false, 0},
        {22, false, false, false, false, 0},
    };
    // Letters come out upper case when exactly one of Shift and Caps Lock applies, and right Shift
    // counts like left. Digit and punctuation codes give their shifted symbol with Shift. Codes
    // 84, 92 and 97 give a character only with num lock, and codes 99 and 22 give 0.
    for (const auto& c : cases) {
        keys.ReleaseAll();
        keys.held[0xA0] = c.shift;
        keys.held[0xA1] = c.rightShift;
        keys.caps = c.caps;
        keys.num = c.num;
        // Polls so the case's Shift and lock settings are read before the query.
        kb.Poll();
        EXPECT_EQ(kb.GetKeyAsChar(c.code), c.want) << "code " << c.code;
    }
}

TEST_F(LocalKeyboard, GenericShiftDoesNotShift)
{
    // Only the sided Shift indices 0xA0 and 0xA1 shift characters; the generic 0x10 alone leaves A
    // lower case.
    keys.held[0x10] = 1;
    kb.Poll();
    EXPECT_EQ(kb.GetKeyAsChar(CODE_A), 'a');
}

TEST_F(LocalKeyboard, GetStateListsKeysWithAnyFlag)
{
    // Seeded with non-empty values to show that GetState overwrites both outputs even when there
    // are no records.
    void* data = &data;
    unsigned int length = 99;
    kb.GetState(data, length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);

    keys.held[VK_A] = 1;
    kb.Poll();
    keys.held[VK_A] = 0;
    kb.Poll();
    kb.GetState(data, length);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(length, 12u);
    // One 12-byte record: four flag bytes that are all clear, then byte 4 set for a key released
    // on this poll. Three zero bytes follow, then the key index in a 32-bit field with 0x41 in its
    // low byte.
    const unsigned char want[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0x41, 0, 0, 0};
    EXPECT_EQ(std::memcmp(data, want, 12), 0);

    keys.held[VK_K] = 1;
    keys.held[0x20] = 1;
    // A's record, cleared on this poll, drops out. The two new presses come in ascending index
    // order, each with all four leading flags set.
    kb.Poll();
    kb.GetState(data, length);
    ASSERT_EQ(length, 24u);
    const unsigned char* b = static_cast<const unsigned char*>(data);
    const unsigned char first[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0x20, 0, 0, 0};
    const unsigned char second[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0x4B, 0, 0, 0};
    EXPECT_EQ(std::memcmp(b, first, 12), 0);
    EXPECT_EQ(std::memcmp(b + 12, second, 12), 0);
}

TEST(NetworkKeyboard, SetStateAppliesWholeRecords)
{
    auto remote = Input::CreateNetworkKeyboard();
    unsigned char bytes[26] = {};
    // record 1: K pressed and triggered; record 2 (cut short): A pressed
    bytes[0] = 1;
    bytes[1] = 1;
    bytes[8] = VK_K;
    bytes[12] = 1;
    bytes[20] = VK_A;

    const struct {
        unsigned int length;
        bool k, a;
    } cases[] = {
        {13, true, false},
        {23, true, false},
        {24, true, true},
        {26, true, true},
        {11, false, false},
        {0, false, false},
    };
    // SetState clears everything first and then applies only whole 12-byte records. 13 and 23
    // bytes hold one record, 24 and 26 hold two with the extra bytes dropped, and 11 or 0 hold
    // none, so the K set by the previous call is gone.
    for (const auto& c : cases) {
        remote->SetState(bytes, c.length);
        EXPECT_EQ(remote->IsPressed(CODE_K), c.k) << c.length;
        EXPECT_EQ(remote->IsTriggered(CODE_K), c.k) << c.length;
        EXPECT_EQ(remote->IsPressed(CODE_A), c.a) << c.length;
    }
}

TEST(NetworkKeyboard, SetStateWithNullDataOnlyResets)
{
    auto remote = Input::CreateNetworkKeyboard();
    unsigned char bytes[12] = {1, 0, 0, 0, 0, 0, 0, 0, VK_K, 0, 0, 0};
    remote->SetState(bytes, 12);
    ASSERT_TRUE(remote->IsPressed(CODE_K));
    // A null pointer with a non-zero length still clears the earlier state but applies nothing.
    remote->SetState(nullptr, 12);
    EXPECT_FALSE(remote->IsPressed(CODE_K));
}

TEST(NetworkKeyboard, IndicesOutsideTheRecordsAreDropped)
{
    auto remote = Input::CreateNetworkKeyboard();
    // A peer's record naming key 0x141 must not land anywhere; the next
    // record still applies.
    unsigned char bytes[24] = {1, 1, 1, 1, 1, 0, 0, 0, 0x41, 0x01, 0, 0,
                               1, 0, 0, 0, 0, 0, 0, 0, VK_K, 0, 0, 0};
    // Index bytes 0x41 and 0x01 form 0x141, past the 256 records, so the first record is dropped
    // whole rather than folded into A. K from the second record still applies.
    remote->SetState(bytes, sizeof bytes);
    EXPECT_FALSE(remote->IsPressed(CODE_A));
    EXPECT_TRUE(remote->IsPressed(CODE_K));
    EXPECT_TRUE(remote->AnyKey());
}

TEST(NetworkKeyboard, PollGetStateAndLocalSetStateDoNothing)
{
    FakeKeyboardSource keys;
    // A network keyboard given a source still ignores it on Poll and keeps only what SetState gave
    // it. Its GetState writes null and 0.
    KeyboardImp remote(KeyboardImp::NETWORK, &keys);
    unsigned char bytes[12] = {1, 0, 0, 0, 0, 0, 0, 0, VK_K, 0, 0, 0};
    remote.SetState(bytes, 12);
    keys.held[VK_A] = 1;
    for (int i = 0; i < 3; ++i)
        remote.Poll();
    EXPECT_TRUE(remote.IsPressed(CODE_K));
    EXPECT_FALSE(remote.IsPressed(CODE_A));
    void* data = &data;
    unsigned int length = 7;
    remote.GetState(data, length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);

    KeyboardImp local(KeyboardImp::LOCAL, &keys);
    // A local keyboard ignores SetState, so incoming records cannot override what it polls.
    local.SetState(bytes, 12);
    EXPECT_FALSE(local.IsPressed(CODE_K));
}

TEST(Keyboard, SetChangedKeysReplacesAllRecords)
{
    FakeKeyboardSource keys;
    KeyboardImp kb(KeyboardImp::LOCAL, &keys);
    kb.Poll();
    keys.held[VK_A] = 1;
    kb.Poll();
    ASSERT_TRUE(kb.IsPressed(CODE_A));

    KeyRecord down{1, 1, 1, 1, 0};
    // SetChangedKeys clears every record before applying the paired lists, so A, held from
    // polling, reads as up, and the call returns 1.
    EXPECT_EQ(kb.SetChangedKeys({VK_K}, {down}), 1);
    EXPECT_FALSE(kb.IsPressed(CODE_A));
    EXPECT_TRUE(kb.IsTriggered(CODE_K));

    // Lists that do not pair up are refused: nothing is applied.
    EXPECT_EQ(kb.SetChangedKeys({VK_K, VK_A}, {down}), 0);
    EXPECT_FALSE(kb.IsPressed(CODE_K));
    EXPECT_FALSE(kb.IsPressed(CODE_A));
    // An empty pair of lists also returns 0.
    EXPECT_EQ(kb.SetChangedKeys({}, {}), 0);
}

TEST(Keyboard, ProcessWideLocalKeyboard)
{
    {
        // CreateKeyboard registers the local keyboard as the process-wide one, and a network
        // keyboard made later does not replace it. Destroying the local one at the end of the
        // scope sets GetKeyboard back to null.
        auto local = Input::CreateKeyboard();
        EXPECT_EQ(Input::GetKeyboard(), local.Get());
        auto remote = Input::CreateNetworkKeyboard();
        EXPECT_EQ(Input::GetKeyboard(), local.Get());
        EXPECT_STREQ(local->GetClassName(), "Object");
    }
    EXPECT_EQ(Input::GetKeyboard(), nullptr);
}

TEST(Keyboard, InstalledSourceFeedsTheLocalKeyboard)
{
    FakeKeyboardSource keys;
    // The source installed here feeds keyboards created after it. SetKeyboardSource(nullptr) puts
    // back another source, so the fake does not stay installed past this test.
    Input::SetKeyboardSource(&keys);
    auto kb = Input::CreateKeyboard();
    kb->Poll();
    keys.held[VK_K] = 1;
    kb->Poll();
    EXPECT_TRUE(kb->IsTriggered(CODE_K));
    Input::SetKeyboardSource(nullptr);
    EXPECT_NE(&Input::GetKeyboardSource(), &keys);
}

} // namespace
