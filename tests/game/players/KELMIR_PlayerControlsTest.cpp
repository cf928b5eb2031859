// Player controls in the real main level with injected keys and mouse:
// player 2 aiming at the cursor up to and past the window's edges, walking
// with the arrows and shooting with the mouse buttons, and the bomb key
// around the bomb cool-down.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_Keys.h"
#include "game/screens/KELMIR_MouseClass.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

enum { CS = 0, Math = 1, Art = 2 };

// The aim from (fromX, fromY) to (toX, toY) in degrees in [0, 360).
float AimTowards(float fromX, float fromY, float toX, float toY)
{
    const double degrees = std::atan2(toY - fromY, toX - fromX) * 180.0 / 3.14159265358979323846;
    return static_cast<float>(degrees < 0.0 ? degrees + 360.0 : degrees);
}

TEST_F(Actors, PlayerTwoAimsAtTheCursorClampedToTheWindow)
{
    // Player 1 at (-100, 0) and player 2 at (100, 0) put the camera on the
    // origin, so a window pixel (x, y-down) lies at (x - 512, 383 - y) in
    // the world. Positions outside the 1024 x 768 window read as its edge.
    struct Case {
        const char* what;
        int mouseX, mouseY;
        float cursorX, cursorY; // where the cursor lands in the world
        bool cursorGone;        // no "mouse" object: the aim stays
    } cases[] = {
        {"on the player", 612, 383, 100.0f, 0.0f, false},
        {"left edge", 0, 383, -512.0f, 0.0f, false},
        {"right edge", 1023, 383, 511.0f, 0.0f, false},
        {"top-left corner", 0, 0, -512.0f, 383.0f, false},
        {"bottom edge", 612, 767, 100.0f, -384.0f, false},
        {"bottom-right corner", 1023, 767, 511.0f, -384.0f, false},
        {"beyond the right edge", 1500, 383, 511.0f, 0.0f, false},
        {"beyond the top-left corner", -300, -200, -512.0f, 383.0f, false},
        {"below the window", 612, 2000, 100.0f, -384.0f, false},
        {"no cursor object", 0, 383, -512.0f, 0.0f, true},
    };
    StartMain(Art);
    PlacePlayer(-100.0f, 0.0f);
    DozeroClass* two = JoinPlayer2(Math, 100.0f, 0.0f);
    ASSERT_NE(two, nullptr);
    MouseClass* cursor = FindObject<MouseClass>("mouse");
    ASSERT_NE(cursor, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float before = two->aimAngle;
        if (c.cursorGone)
            cursor->SetName("hiddenmouse");
        mouse.x = c.mouseX;
        mouse.y = c.mouseY;
        Frame(3);
        if (c.cursorGone) {
            cursor->SetName("mouse");
            EXPECT_EQ(two->aimAngle, before);
            continue;
        }
        ASSERT_NEAR(two->GetPositionX(), 100.0f, 1e-3f);
        ASSERT_NEAR(two->GetPositionY(), 0.0f, 1e-3f);
        EXPECT_NEAR(cursor->GetPositionX(), c.cursorX, 1e-3f);
        EXPECT_NEAR(cursor->GetPositionY(), c.cursorY, 1e-3f);
        // A cursor right on the player leaves a zero vector, whose angle is 90.
        const bool onPlayer = c.cursorX == 100.0f && c.cursorY == 0.0f;
        const float aim = onPlayer ? 90.0f : AimTowards(100.0f, 0.0f, c.cursorX, c.cursorY);
        EXPECT_NEAR(two->aimAngle, aim, 0.01f);
        EXPECT_NEAR(two->GetRotationAngle(), aim, 0.01f);
        EXPECT_EQ(two->GetFlipVertical(), aim > 90.0f && aim <= 270.0f);
    }
}

// Player 2 walks with the arrows by the precedence of player 1's keys; the
// arrows move only player 2 and player 1's keys only player 1.
TEST_F(Actors, PlayerTwoWalksWithTheArrowsAlone)
{
    struct Case {
        const char* keys; // ^ v < > for the arrows; WASD for player 1's keys
        int dx, dy;       // player 2's walk
        bool oneMoves;
    } cases[] = {
        {"^", 0, 1, false},   {"v", 0, -1, false},  {"<", -1, 0, false},   {">", 1, 0, false},
        {"^v", 0, 1, false},  {"<>", 1, 0, false},  {"^>", 1, 1, false},   {"^<", -1, 1, false},
        {"v>", 1, -1, false}, {"v<", -1, -1, false}, {"^<>", 1, 1, false}, {"^v<>", 1, 1, false},
        {"WASD", 0, 0, true},
    };
    const std::string letters = "^v<>WASD";
    const int codes[] = {Keys::Up, Keys::Down, Keys::Left, Keys::Right, Keys::W, Keys::A, Keys::S, Keys::D};
    StartMain(Art);
    PlacePlayer(-300.0f, -200.0f);
    DozeroClass* one = Player();
    DozeroClass* two = JoinPlayer2(CS, 0.0f, 0.0f);
    ASSERT_NE(two, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        PlacePlayer(-300.0f, -200.0f);
        PlacePlayer(0.0f, 0.0f, "dozero2");
        for (size_t i = 0; i < letters.size(); ++i)
            Hold(codes[i], std::string(c.keys).find(letters[i]) != std::string::npos);
        Frame(10);
        for (int code : codes)
            Hold(code, false);
        Frame();
        const float x = two->GetPositionX(), y = two->GetPositionY();
        EXPECT_EQ((x > 1.0f) - (x < -1.0f), c.dx);
        EXPECT_EQ((y > 1.0f) - (y < -1.0f), c.dy);
        if (c.dx != 0 && c.dy != 0) {
            EXPECT_NEAR(std::fabs(x), std::fabs(y), 0.5f) << "diagonals are not normalised";
        }
        if (c.dx != 0 || c.dy != 0) {
            EXPECT_NEAR(std::max(std::fabs(x), std::fabs(y)), 10 * 2.5f, 2.5f) << "Ul-Dra's 150 units a second";
        }
        const float oneMoved = one->GetPosition().Distance(Math::Point2D(-300.0f, -200.0f));
        EXPECT_EQ(oneMoved > 1.0f, c.oneMoves) << oneMoved;
    }
}

// Player 2 fires with the left button, held for Ul-Dra and Zub-Arkwel and
// once a press for Tor-Vin, and sets off its bomb with the right button;
// player 1's fire and bomb keys do nothing for it.
TEST_F(Actors, PlayerTwoShootsWithTheLeftButtonAndBombsWithTheRight)
{
    struct Case {
        int character;
        int button;       // -1: player 1's K and N instead
        int frames;       // held this long
        const char* shot; // player 2's shot
        int shots;        // new shots of player 2
        const char* bomb;
        int bombs; // new bombs of player 2
    } cases[] = {
        // One flame a frame while held; an arrow pair every 30 frames.
        {CS, Buttons::Left, 6, "binaryflame", 6, "csbomb", 0},
        {Math, Buttons::Left, 31, "vectorarrow", 4, "mathbomb", 0},
        // Held past its burst, the pellet is not followed by a second.
        {Art, Buttons::Left, 70, "paintrocket", 1, "artbomb", 0},
        {CS, Buttons::Right, 1, "binaryflame", 0, "csbomb", 1},
        {Math, Buttons::Right, 1, "vectorarrow", 0, "mathbomb", 1},
        {Art, Buttons::Right, 1, "paintrocket", 0, "artbomb", 1},
        {CS, -1, 6, "binaryflame", 0, "csbomb", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << ", button " << c.button << " for "
                                        << c.frames);
        // Player 1 plays another character, so every shot and bomb of the
        // case's kind is player 2's.
        StartMain(c.character == Art ? Math : Art);
        PlacePlayer(-400.0f, -300.0f);
        DozeroClass* two = JoinPlayer2(c.character, 300.0f, 200.0f);
        ASSERT_NE(two, nullptr);
        mouse.x = 1000; // aim to the right, away from player 1
        mouse.y = 200;
        Frame();
        std::set<int> shots, bombs;
        Collect(c.shot, shots);
        Collect(c.bomb, bombs);
        const size_t shotsBefore = shots.size(), bombsBefore = bombs.size();
        for (int frame = 0; frame < c.frames; ++frame) {
            if (c.button >= 0) {
                mouse.buttons[c.button] = true;
            } else {
                Hold(Keys::K, true);
                Hold(Keys::N, true);
            }
            Frame();
            Collect(c.shot, shots);
            Collect(c.bomb, bombs);
        }
        mouse.buttons[Buttons::Left] = mouse.buttons[Buttons::Right] = false;
        Hold(Keys::K, false);
        Hold(Keys::N, false);
        Frame();
        EXPECT_EQ(static_cast<int>(shots.size() - shotsBefore), c.shots);
        EXPECT_EQ(static_cast<int>(bombs.size() - bombsBefore), c.bombs);
        EXPECT_EQ(two->bombs, 5 - c.bombs);
    }
}

TEST_F(Actors, ABombPressedDuringTheCoolDownDoesNothingAndFiresAtItsEnd)
{
    // Presses counted in frames after the one that set off the first bomb;
    // the cool-down of 300 is 0 again at the start of the 300th.
    struct Press {
        int at;
        bool fires;
    };
    struct Case {
        int character;
        const char* bomb;
        int stock;
        std::vector<Press> presses;
    } cases[] = {
        {CS, "csbomb", 5, {{0, true}, {100, false}, {298, false}, {300, true}}},
        {Math, "mathbomb", 5, {{0, true}, {298, false}, {300, true}}},
        {Art, "artbomb", 5, {{0, true}, {298, false}, {300, true}}},
        {Art, "artbomb", 0, {{0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bomb << " with " << c.stock << " bombs");
        StartMain(c.character);
        PlacePlayer(0.0f, 0.0f);
        DozeroClass* player = Player();
        player->bombs = c.stock;
        int now = 0;
        for (const Press& press : c.presses) {
            SCOPED_TRACE(press.at);
            Frame(press.at - now);
            now = press.at + 1;
            const int stock = player->bombs;
            std::set<int> before;
            Collect(c.bomb, before);
            player->speechTimer = 0;
            Hold(Keys::N, true);
            Frame();
            Hold(Keys::N, false);
            std::set<int> after;
            Collect(c.bomb, after);
            int fresh = 0;
            for (int id : after)
                fresh += before.count(id) ? 0 : 1;
            EXPECT_EQ(fresh, press.fires ? 1 : 0) << "a new bomb on the field";
            EXPECT_EQ(player->bombs, press.fires ? stock - 1 : stock);
            EXPECT_EQ(player->speechTimer > 0, press.fires) << "the bomb line is spoken only for a bomb";
            if (press.fires) {
                EXPECT_EQ(player->bombCooldown, 299) << "started again, less this frame's count";
            }
        }
    }
}

// Nothing fences the arena (enemies walk in from outside it), yet a player
// who walks into its edge stays on it, in the camera's view, whichever way
// and with whichever character, player 1 or player 2.
TEST_F(Actors, PlayersStayInsideTheArena)
{
    struct Case {
        const char* what;
        float x, y;
        int keys[2];
    } cases[] = {
        {"up", 0.0f, 340.0f, {Keys::W, -1}},
        {"down", 0.0f, -340.0f, {Keys::S, -1}},
        {"left", -470.0f, 0.0f, {Keys::A, -1}},
        {"right", 470.0f, 0.0f, {Keys::D, -1}},
        {"into the top-left corner", -470.0f, 340.0f, {Keys::W, Keys::A}},
        {"into the bottom-right corner", 470.0f, -340.0f, {Keys::S, Keys::D}},
    };
    for (int character : {CS, Math, Art}) {
        StartMain(character);
        DozeroClass* one = Player();
        ASSERT_NE(one, nullptr);
        Harden(one);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", character " + std::to_string(character));
            PlacePlayer(c.x, c.y);
            for (int key : c.keys)
                if (key >= 0)
                    Hold(key, true);
            Frame(120);
            for (int key : c.keys)
                if (key >= 0)
                    Hold(key, false);
            Frame();
            EXPECT_GE(one->GetPositionX(), -502.0f);
            EXPECT_LE(one->GetPositionX(), 503.0f);
            EXPECT_LE(one->GetPositionY(), 374.0f);
            EXPECT_GE(one->GetPositionY(), -373.0f);
            // Along the edge the player still moves freely.
            PlacePlayer(0.0f, 374.0f);
            Hold(Keys::D, true);
            Frame(20);
            Hold(Keys::D, false);
            EXPECT_GT(one->GetPositionX(), 20.0f);
        }
    }
    // Player 2 with the arrow keys.
    StartMain(Art);
    DozeroClass* two = JoinPlayer2(Math, 0.0f, 340.0f);
    ASSERT_NE(two, nullptr);
    Harden(two);
    Hold(Keys::Up, true);
    Frame(120);
    Hold(Keys::Up, false);
    EXPECT_LE(two->GetPositionY(), 374.0f);
}

} // namespace
} // namespace GameFlowTest
