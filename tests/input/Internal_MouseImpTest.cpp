/*
 * Tests MouseImp, which maps a source's screen cursor and three buttons into client pixels with y
 * up and into per-button records. A local mouse needs a window from SetWindow before it reads or
 * moves the cursor. It starts in a reset that skips polls until the cursor stays put with no
 * button held, and it can write and replay its state. A network mouse ignores its source and takes
 * one fixed-size record through SetState. The fake source exposes screen coordinates, the client
 * rectangle, button flags and a move counter, so each test can drive and inspect both sides.
 */
#include "input/Internal_MouseImp.h"

#include "FakeSources.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Input::KeyRecord;
using Input::MouseImp;

// Only its address is used, as an opaque window handle.
int g_windowDummy;
Input::WindowHandle const kWindow = &g_windowDummy;

// A local mouse over a 1024 x 768 client area, past its start-up reset.
struct LocalMouse : ::testing::Test {
    FakeMouseSource src;
    MouseImp mouse{MouseImp::LOCAL, &src};
    void SetUp() override
    {
        // The first poll lets the reset record the cursor; the second, seeing it unmoved with no
        // button held, ends the reset.
        mouse.SetWindow(kWindow);
        mouse.Poll();
        mouse.Poll();
    }
};

TEST_F(LocalMouse, PositionIsClientPixelsWithYUpAndClamped)
{
    const struct {
        int cx, cy;  // client pixel, y down
        int x, y;
        bool inWindow;
    } cases[] = {
        {0, 0, 0, 767, true},
        {1023, 767, 1023, 0, true},
        {-10, -10, 0, 767, false},
        {1024, 768, 1023, 0, false},
        {1023, 0, 1023, 767, true},
        {512, 384, 512, 383, true},
        {-1, 5, 0, 762, false},
        {5, 768, 5, 0, false},
    };
    // y is flipped as 767 - cy and both axes are clamped to the 1024 x 768 area. (512, 384) gives
    // (512, 383), and (-1, 5) gives (0, 762) with IsInWindow false because the raw pixel lay
    // outside.
    for (const auto& c : cases) {
        src.AtClient(c.cx, c.cy);
        mouse.Poll();
        int x = -1, y = -1;
        mouse.GetPosition(x, y);
        EXPECT_EQ(x, c.x) << c.cx << "," << c.cy;
        EXPECT_EQ(y, c.y) << c.cx << "," << c.cy;
        EXPECT_EQ(mouse.GetPositionX(), c.x);
        EXPECT_EQ(mouse.GetPositionY(), c.y);
        // The Point2D form holds the same values as floats.
        Math::Point2D p = mouse.GetPosition();
        EXPECT_EQ(p.x, static_cast<float>(c.x));
        EXPECT_EQ(p.y, static_cast<float>(c.y));
        EXPECT_EQ(mouse.IsInWindow(), c.inWindow) << c.cx << "," << c.cy;
    }
}

TEST(Mouse, WithoutWindowPositionIsOriginAndNothingMoves)
{
    FakeMouseSource src;
    src.AtClient(300, 200);
    // The fake points inside the area, but with no window set the position stays (0, 0),
    // IsInWindow is false and SetPosition never moves the source cursor.
    MouseImp mouse(MouseImp::LOCAL, &src);
    int x = -1, y = -1;
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(mouse.IsInWindow());
    mouse.SetPosition(10, 10);
    EXPECT_EQ(src.moves, 0);
    EXPECT_EQ(mouse.GetWindow(), nullptr);
}

TEST_F(LocalMouse, SetPositionPlacesTheCursorOnTheBottomLeftPixel)
{
    // Two polls after the move: the first reports it and the second finds the cursor still, so
    // IsMoved starts out false.
    src.AtClient(400, 100);
    mouse.Poll();
    mouse.Poll();
    ASSERT_FALSE(mouse.IsMoved());

    // SetPosition converts back to screen, where y 0 becomes the client's bottom row at top + 767.
    // GetPosition reflects the new position at once, while IsMoved changes only at the next poll.
    mouse.SetPosition(0, 0);
    EXPECT_EQ(src.x, src.left);
    EXPECT_EQ(src.y, src.top + 767);
    int x = -1, y = -1;
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    mouse.Poll();
    EXPECT_TRUE(mouse.IsMoved());
    mouse.Poll();
    EXPECT_FALSE(mouse.IsMoved());
}

TEST_F(LocalMouse, FarOffPositionsGoToTheFarthestScreenPoint)
{
    // A saved GUI may hold any position; none may overflow on the way.
    // The client area starts at screen (100, 50).
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const struct {
        int x, y, screenX, screenY;
    } cases[] = {
        {lo, lo, lo + 100, hi},
        {hi, hi, hi, 817 - hi},
        {0, lo, 100, hi},
        {hi, 0, hi, 817},
    };
    for (const auto& c : cases) {
        mouse.SetPosition(c.x, c.y);
        EXPECT_EQ(src.x, c.screenX) << c.x << ", " << c.y;
        EXPECT_EQ(src.y, c.screenY) << c.x << ", " << c.y;
        int x = -1, y = -1;
        mouse.GetPosition(x, y);
        // Whatever screen point results, the position read back is clamped to an edge of the
        // client area.
        EXPECT_TRUE(x == 0 || x == 1023) << x;
        EXPECT_TRUE(y == 0 || y == 767) << y;
    }
}

TEST_F(LocalMouse, ButtonHeldOverTwoPollsThenReleased)
{
    const struct {
        bool held;
        bool pressed, triggered, down, up;
    } steps[] = {
        {true, true, true, true, false},
        {true, true, false, false, false},
        {false, false, false, false, true},
        {false, false, false, false, false},
    };
    std::vector<unsigned char> idx;
    std::vector<KeyRecord> rec;
    Input::MouseMotionRecord motion;
    // A button follows the same pattern as a key: triggered and down only on the first held poll,
    // up only on the poll that sees the release. The other two buttons stay up throughout.
    for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        src.buttons[0] = steps[i].held;
        mouse.Poll();
        EXPECT_EQ(mouse.IsPressed(0), steps[i].pressed) << i;
        EXPECT_EQ(mouse.IsTriggered(0), steps[i].triggered) << i;
        EXPECT_EQ(mouse.IsDown(0), steps[i].down) << i;
        EXPECT_EQ(mouse.IsUp(0), steps[i].up) << i;
        EXPECT_FALSE(mouse.IsPressed(1));
        EXPECT_FALSE(mouse.IsPressed(2));
        // The change list is checked only on the first poll, where button 0 is listed alone with
        // triggered set.
        if (i == 0) {
            ASSERT_TRUE(mouse.GetChangedButtons(motion, idx, rec));
            EXPECT_EQ(idx, std::vector<unsigned char>{0});
            EXPECT_EQ(rec[0].triggered, 1);
        }
    }
}

TEST_F(LocalMouse, ButtonsReleasedTogetherAreListedInOrder)
{
    src.buttons[0] = src.buttons[2] = true;
    mouse.Poll();
    src.buttons[0] = src.buttons[2] = false;
    mouse.Poll();
    std::vector<unsigned char> idx;
    std::vector<KeyRecord> rec;
    Input::MouseMotionRecord motion;
    ASSERT_TRUE(mouse.GetChangedButtons(motion, idx, rec));
    // Both buttons released on one poll appear together, ordered by button number, each with up
    // set.
    EXPECT_EQ(idx, (std::vector<unsigned char>{0, 2}));
    EXPECT_EQ(rec[0].up, 1);
    EXPECT_EQ(rec[1].up, 1);
}

TEST_F(LocalMouse, ResetSkipsPollsWhileAButtonIsHeld)
{
    src.buttons[0] = true;
    // Reset with a button held. The 300 skipped polls show that no poll limit ends this reset
    // within that span.
    mouse.Reset();
    for (int i = 0; i < 300; ++i) {
        mouse.Poll();
        ASSERT_FALSE(mouse.IsPressed(0)) << "poll " << i;
    }
    // The poll that sees no button held ends the reset, so the next press is a fresh trigger.
    src.buttons[0] = false;
    mouse.Poll();
    src.buttons[0] = true;
    mouse.Poll();
    EXPECT_TRUE(mouse.IsTriggered(0));
}

TEST_F(LocalMouse, ResetSomewhereElseSkipsOnePollForTheMove)
{
    mouse.Reset();
    mouse.Poll();
    mouse.Poll();  // the check now knows this position
    src.x += 40;
    mouse.Reset();  // finds the cursor at the new place
    // The cursor moves again after Reset, so the first poll finds it somewhere other than where
    // Reset saw it and skips. The next poll finds it still and processes it.
    src.x += 5;
    mouse.Poll();
    EXPECT_FALSE(mouse.IsMoved());  // skipped
    mouse.Poll();
    EXPECT_TRUE(mouse.IsMoved());  // processed: sees the last 5 pixels
    mouse.Poll();
    EXPECT_FALSE(mouse.IsMoved());
}

TEST_F(LocalMouse, ChangedButtonsReportMotion)
{
    // Seeded with 9 so the test can tell whether GetChangedButtons writes the button lists.
    std::vector<unsigned char> idx{9};
    std::vector<KeyRecord> rec;
    Input::MouseMotionRecord motion;
    mouse.Poll();
    // Nothing changed since the setup polls, so the call returns false and leaves the outputs
    // alone.
    EXPECT_FALSE(mouse.GetChangedButtons(motion, idx, rec));
    EXPECT_EQ(idx, std::vector<unsigned char>{9});  // untouched

    const int oldX = src.x, oldY = src.y;
    src.x += 7;
    src.y -= 3;
    mouse.Poll();
    // Motion alone makes the call return true. The motion record holds screen coordinates, which
    // is why it is compared with src.x and src.y rather than client pixels.
    ASSERT_TRUE(mouse.GetChangedButtons(motion, idx, rec));
    EXPECT_EQ(idx, std::vector<unsigned char>{9});  // no button lists to copy
    EXPECT_TRUE(motion.moved);
    EXPECT_EQ(motion.x, oldX + 7);
    EXPECT_EQ(motion.y, oldY - 3);
    // After a poll the previous position has caught up.
    EXPECT_EQ(motion.previousX, motion.x);
    EXPECT_EQ(motion.previousY, motion.y);
}

TEST_F(LocalMouse, SetChangedButtonsReplaysPositionAndButtons)
{
    // The replayed screen position is 5 pixels right of the current one. IsMoved turns true from
    // that change in position even though the record's own moved field is false.
    Input::MouseMotionRecord motion{0, 0, false, src.x + 5, src.y};
    KeyRecord held{1, 1, 1, 1, 0};
    // Button 2 takes the given record.
    mouse.SetChangedButtons(motion, {2}, {held});
    EXPECT_TRUE(mouse.IsMoved());
    EXPECT_TRUE(mouse.IsTriggered(2));
    EXPECT_FALSE(mouse.IsPressed(0));

    // A button number past the three and lists that do not pair are refused.
    mouse.SetChangedButtons(motion, {3, 0}, {held, held});
    EXPECT_FALSE(mouse.IsMoved());  // same position again
    // Button 3 is past the three and is dropped, while the pair for button 0 still applies. Button
    // 2 from the previous call is now clear, so each call replaces all three records.
    EXPECT_TRUE(mouse.IsPressed(0));
    EXPECT_FALSE(mouse.IsPressed(2));
    // With two indices and one record, neither button 0 nor button 1 ends up pressed.
    mouse.SetChangedButtons(motion, {0, 1}, {held});
    EXPECT_FALSE(mouse.IsPressed(0));
    EXPECT_FALSE(mouse.IsPressed(1));
}

// A replay file may hold any position: far outside the screen it clamps to
// the client area's edge instead of overflowing.
TEST_F(LocalMouse, ReplayedPositionsAtTheIntLimitsClampToTheEdges)
{
    const struct {
        int sx, sy;  // screen position as the replay gives it
        int x, y;
    } cases[] = {
        {INT_MIN, INT_MIN, 0, 767},
        {INT_MAX, INT_MAX, 1023, 0},
        {INT_MIN, INT_MAX, 0, 0},
        {INT_MAX, INT_MIN, 1023, 767},
    };
    for (const auto& c : cases) {
        // The position is converted with the client origin and the y flip, then clamped. INT_MIN x
        // gives 0 and INT_MAX x gives 1023, while INT_MIN y gives 767 and INT_MAX y gives 0
        // because of the flip.
        mouse.SetChangedButtons(Input::MouseMotionRecord{0, 0, false, c.sx, c.sy}, {}, {});
        int x = -1, y = -1;
        mouse.GetPosition(x, y);
        EXPECT_EQ(x, c.x) << c.sx << "," << c.sy;
        EXPECT_EQ(y, c.y) << c.sx << "," << c.sy;
        EXPECT_FALSE(mouse.IsInWindow()) << c.sx << "," << c.sy;
    }
}

TEST_F(LocalMouse, ButtonNumbersOutsideTheThreeQueryFalse)
{
    src.buttons[0] = src.buttons[1] = src.buttons[2] = true;
    mouse.Poll();
    // -1 and every number from 3 up fall outside the three buttons. Holding all three makes a
    // missing range check visible.
    for (int b : {-1, 3, 4, 1000}) {
        EXPECT_FALSE(mouse.IsPressed(b));
        EXPECT_FALSE(mouse.IsTriggered(b));
        EXPECT_FALSE(mouse.IsDown(b));
        EXPECT_FALSE(mouse.IsUp(b));
    }
}

TEST_F(LocalMouse, GetStateFillsTheRecord)
{
    src.AtClient(10, 20);
    src.buttons[2] = true;
    mouse.Poll();
    void* data = nullptr;
    unsigned int length = 0;
    // The 28-byte record holds three 5-byte button records, with button 2's first four flags at
    // bytes 10 to 13, and byte 15 is left unchecked. x and y follow as 32-bit values at offsets 16
    // and 20, then the in-window, moved and cursor-visible bytes.
    mouse.GetState(data, length);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(length, 28u);
    const unsigned char* b = static_cast<const unsigned char*>(data);
    const unsigned char buttons[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0};
    EXPECT_EQ(std::memcmp(b, buttons, 15), 0);
    std::int32_t x, y;
    std::memcpy(&x, b + 16, 4);
    std::memcpy(&y, b + 20, 4);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 747);
    EXPECT_EQ(b[24], 1);  // in window
    EXPECT_EQ(b[25], 1);  // moved
    EXPECT_EQ(b[26], 1);  // cursor visible

    // ShowCursor passes the change on to the source, and the next GetState reports it in byte 26.
    mouse.ShowCursor(false);
    EXPECT_FALSE(src.visible);
    mouse.GetState(data, length);
    EXPECT_EQ(static_cast<const unsigned char*>(data)[26], 0);
}

TEST(NetworkMouse, SetStateTakesExactlyOneRecord)
{
    FakeMouseSource src;
    MouseImp remote(MouseImp::NETWORK, &src);
    Input::MouseStateRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.buttons[0] = KeyRecord{1, 1, 1, 1, 0};
    rec.x = 300;
    rec.y = 40;
    rec.inWindow = 1;
    rec.moved = 1;
    rec.cursorVisible = 1;

    // SetState takes only a length of exactly 28. Lengths 27 and 29 and a null pointer apply
    // nothing.
    remote.SetState(&rec, 27);
    EXPECT_FALSE(remote.IsPressed(0));
    EXPECT_EQ(remote.GetPositionX(), 0);
    remote.SetState(&rec, 29);
    EXPECT_FALSE(remote.IsMoved());
    remote.SetState(nullptr, 28);
    EXPECT_FALSE(remote.IsInWindow());

    // A record of the right size is taken as given: x 300 and y 40 come back with no flip or
    // clamping, and all its flags apply.
    remote.SetState(&rec, 28);
    EXPECT_TRUE(remote.IsPressed(0));
    EXPECT_TRUE(remote.IsTriggered(0));
    EXPECT_TRUE(remote.IsMoved());
    EXPECT_TRUE(remote.IsInWindow());
    EXPECT_TRUE(remote.IsCursorVisible());
    int x, y;
    remote.GetPosition(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 40);

    void* data = &data;
    unsigned int length = 5;
    // A network mouse has nothing to send, so GetState writes null and 0.
    remote.GetState(data, length);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(NetworkMouse, LocalOnlyOperationsDoNothing)
{
    FakeMouseSource src;
    MouseImp remote(MouseImp::NETWORK, &src);
    // SetWindow, ShowCursor, Poll and Reset are ignored on a network mouse, so the held button and
    // the moved cursor in the source never show.
    remote.SetWindow(kWindow);
    EXPECT_EQ(remote.GetWindow(), nullptr);
    remote.ShowCursor(false);
    EXPECT_TRUE(src.visible);
    src.buttons[0] = true;
    src.x += 50;
    remote.Poll();
    remote.Reset();
    remote.Poll();
    EXPECT_FALSE(remote.IsPressed(0));
    EXPECT_FALSE(remote.IsMoved());

    MouseImp local(MouseImp::LOCAL, &src);
    Input::MouseStateRecord rec{};
    rec.buttons[1].pressed = 1;
    // A local mouse ignores SetState.
    local.SetState(&rec, 28);
    EXPECT_FALSE(local.IsPressed(1));
}

TEST(Mouse, ProcessWideLocalMouseAndInstalledSource)
{
    FakeMouseSource src;
    // Installed before CreateMouse so the new mouse reads the fake; after two polls, client (0, 0)
    // reads as y 767. Destroying the mouse at the end of the scope clears GetMouse, and the source
    // is uninstalled last.
    Input::SetMouseSource(&src);
    {
        auto mouse = Input::CreateMouse();
        EXPECT_EQ(Input::GetMouse(), mouse.Get());
        mouse->SetWindow(kWindow);
        EXPECT_EQ(mouse->GetWindow(), kWindow);
        src.AtClient(0, 0);
        mouse->Poll();
        mouse->Poll();
        EXPECT_EQ(mouse->GetPositionY(), 767);
    }
    EXPECT_EQ(Input::GetMouse(), nullptr);
    Input::SetMouseSource(nullptr);
}

} // namespace
