// A menu smiley on its own, without a game: which curve each path mode
// follows and how fast, what a clone takes from its master, and what a
// save keeps.
#include <gtest/gtest.h>

#include "core/Core_MemoryFile.h"
#include "game/screens/KELMIR_MenuDozeroClass.h"

#include "TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Four straight curves told apart by their height and length: follower i
// runs from (0, 10 (i + 1)) to (600 (i + 1), 10 (i + 1)).
struct FourCurves {
    FourCurves()
    {
        const TempFolder folder("kelmir_smiley");
        for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i) {
            const std::string path = folder.File(std::to_string(i));
            std::FILE* f = std::fopen(path.c_str(), "wb");
            const uint32_t count = 1;
            const float y = 10.0f * (i + 1), length = 600.0f * (i + 1);
            const float points[8] = {0, y, length / 3, y, 2 * length / 3, y, length, y};
            std::fwrite(&count, 4, 1, f);
            std::fwrite(points, 4, 8, f);
            std::fclose(f);
            curves[i] = Core::Pointer<Quillworks::CompositeBezierCurve>(
                new Quillworks::CompositeBezierCurve(path.c_str()));
            std::remove(path.c_str());
        }
    }
    void GiveTo(MenuDozeroClass& smiley) const
    {
        for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i)
            smiley.GetFollower(i).curve = curves[i];
    }
    Core::Pointer<Quillworks::CompositeBezierCurve> curves[MenuDozeroClass::FollowerCount];
};

} // namespace

// Mode 1 runs the outer circle at 500 units a second, 2 and 3 the eyes at
// 200, 4 the smile at 400; any other mode puts the smiley at the origin.
TEST(MenuSmiley, EachPathModeRunsItsOwnCurveAtItsSpeed)
{
    FourCurves curves;
    for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i)
        ASSERT_NEAR(curves.curves[i]->GetTotalLength(), 600.0f * (i + 1), 1.0f) << i;
    const struct {
        int mode;
        int follower; // -1: none
        float speed;
    } cases[] = {{1, 0, 500}, {2, 1, 200}, {3, 2, 200}, {4, 3, 400}, {5, -1, 0}, {-1, -1, 0}};
    const float dt = 1.0f / 60.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
        MenuDozeroClass smiley;
        curves.GiveTo(smiley);
        smiley.SetPosition(55, 66);
        smiley.SetPathMode(c.mode);
        for (int frame = 0; frame < 6; ++frame)
            smiley.FollowPath(dt);
        if (c.follower < 0) {
            EXPECT_FLOAT_EQ(smiley.GetPositionX(), 0.0f);
            EXPECT_FLOAT_EQ(smiley.GetPositionY(), 0.0f);
        } else {
            // Six frames apart at 60 a second: a tenth of the speed.
            EXPECT_NEAR(smiley.GetPositionX(), c.speed / 10.0f, 0.5f);
            EXPECT_FLOAT_EQ(smiley.GetPositionY(), 10.0f * (c.follower + 1));
            EXPECT_FLOAT_EQ(smiley.GetFollower(c.follower).speed, c.speed);
        }
        for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i) {
            if (i != c.follower) {
                EXPECT_EQ(smiley.GetFollower(i).t, 0.0f) << "follower " << i << " stays put";
            }
        }
    }
}

// A clone is shown even when its master is hidden, shares the master's
// curves and positions along them, and waits for its own path mode.
TEST(MenuSmiley, ACloneOfAHiddenMasterIsShownAndSharesItsCurves)
{
    FourCurves curves;
    MenuDozeroClass master;
    curves.GiveTo(master);
    master.SetVisible(false);
    master.SetPathMode(3);
    master.GetFollower(2).t = 0.25f;
    Core::Pointer<MenuDozeroClass> clone(static_cast<MenuDozeroClass*>(master.Clone()));
    EXPECT_TRUE(clone->GetVisible());
    EXPECT_FALSE(master.GetVisible());
    EXPECT_EQ(clone->GetPathMode(), 0);
    for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i)
        EXPECT_EQ(clone->GetFollower(i).curve.Get(), curves.curves[i].Get()) << i;
    EXPECT_FLOAT_EQ(clone->GetFollower(2).t, 0.25f);
}

// A save keeps each follower's curve, place, speed, direction mode and loop
// flag in its own slot, but not the path mode: a loaded smiley stands
// still until it is given one.
TEST(MenuSmiley, ASaveKeepsTheFollowersButNotThePathMode)
{
    FourCurves curves;
    Core::Pointer<MenuDozeroClass> smiley(new MenuDozeroClass());
    curves.GiveTo(*smiley);
    for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i) {
        PathFollower& f = smiley->GetFollower(i);
        f.t = 0.1f * (i + 1);
        f.speed = -50.0f * (i + 1);
        f.directionMode = i % 2;
        f.loop = i >= 2;
    }
    smiley->SetPathMode(2);

    Core::MemoryFile out;
    out.WriteObject(smiley.Get());
    const Core::ByteBuffer& buffer = out.GetBuffer();
    Core::MemoryFile in(buffer.GetData(), buffer.GetSize());
    Core::Pointer<MenuDozeroClass> loaded(in.ReadObjectAs<MenuDozeroClass>());
    ASSERT_FALSE(in.Failed());
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetPathMode(), 0);
    for (int i = 0; i < MenuDozeroClass::FollowerCount; ++i) {
        SCOPED_TRACE(i);
        const PathFollower& f = loaded->GetFollower(i);
        ASSERT_NE(f.curve.Get(), nullptr);
        EXPECT_NEAR(f.curve->GetTotalLength(), 600.0f * (i + 1), 1.0f);
        EXPECT_FLOAT_EQ(f.curve->Evaluate(0.0f).y, 10.0f * (i + 1));
        EXPECT_FLOAT_EQ(f.t, 0.1f * (i + 1));
        EXPECT_FLOAT_EQ(f.speed, -50.0f * (i + 1));
        EXPECT_EQ(f.directionMode, i % 2);
        EXPECT_EQ(f.loop, i >= 2);
    }
    loaded->SetPosition(7, 8);
    loaded->ScriptUpdate(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(loaded->GetPositionX(), 7.0f) << "no path mode, no move";
}
