/*
 * Checks the generated collision actor table: that it builds 87 actors with fixed totals of
 * animations, frames and circles, that the player figures' flipped rectangles and circles mirror
 * about the origin, that sampled animations have the expected shapes, that every row keeps the
 * shape rules, and that each animation's image exists as a PNG beside the test executable. The
 * Actors holder builds the whole table for one test and releases it afterwards. Tests index its
 * list by actor number, which is sound because the first test proves each Spec's index equals its
 * position.
 */
#include <gtest/gtest.h>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicShapes.h"
#include "game/content/KELMIR_CollisionActors.h"

#include <algorithm>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds every actor in the constructor and releases each in the destructor, so every test gets a
// fresh table that is freed even when an ASSERT leaves the test early.
struct Actors {
    Actors() { CollisionActors::BuildAll(list); }
    ~Actors()
    {
        for (Collision2D::CollisionActor* a : list)
            CollisionActors::Release(a);
    }
    std::vector<Collision2D::CollisionActor*> list;
};

std::string ExecutableDir()
{
    char buffer[4096];
    // readlink does not terminate the buffer, so the string is built from the returned length, and
    // one byte is held back; a failed call returns -1 and yields an empty string.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string exe(buffer, n > 0 ? std::size_t(n) : 0);
    // Drops the file name and its slash, so "/a/b/test" becomes "/a/b".
    return exe.substr(0, exe.rfind('/'));
}

// Arguments come in the order top, left, right, bottom; `what` labels any failure.
void ExpectRect(const Collision2D::QuillRect& r, float t, float l, float rt, float b, const char* what)
{
    EXPECT_FLOAT_EQ(r.top, t) << what;
    EXPECT_FLOAT_EQ(r.left, l) << what;
    EXPECT_FLOAT_EQ(r.right, rt) << what;
    EXPECT_FLOAT_EQ(r.bottom, b) << what;
}

} // namespace

TEST(CollisionActors, EveryActorBuildsWithTheContentCounts)
{
    Actors actors;
    ASSERT_EQ(actors.list.size(), 87u);
    int animations = 0, frames = 0, circles = 0;
    for (std::size_t i = 0; i < actors.list.size(); ++i) {
        ASSERT_NE(actors.list[i], nullptr) << i;
        // Spec(i) must report index i, which lets the other tests treat list positions as actor
        // numbers.
        ASSERT_EQ(CollisionActors::Spec(int(i))->index, int(i));
        for (const Collision2D::CollisionAnimation* a : actors.list[i]->animations) {
            ++animations;
            for (const Collision2D::CollisionFrame* f : a->frames) {
                ++frames;
                circles += int(f->circles.size());
                // A frame holds at most one circle and never line segments or hot spots.
                EXPECT_LE(f->circles.size(), 1u);
                EXPECT_TRUE(f->lineSegments.empty() && f->hotSpots.empty());
            }
        }
    }
    EXPECT_EQ(animations, 107);
    EXPECT_EQ(frames, 228);
    EXPECT_EQ(circles, 80);
    // Valid indices run from 0 to 86; Build returns null just outside that range.
    EXPECT_EQ(CollisionActors::Build(87), nullptr);
    EXPECT_EQ(CollisionActors::Build(-1), nullptr);
}

TEST(CollisionActors, PlayerFigureFlipsAreMirroredAboutTheOrigin)
{
    Actors actors;
    for (int index : {4, 70, 71, 72}) {
        const Collision2D::CollisionFrame* f = actors.list[index]->GetFrame(0, 0);
        ASSERT_NE(f, nullptr);
        // With no flip the box is top 23, left -20, right 24, bottom -21. A horizontal flip
        // negates and swaps left and right, giving -24 and 20. A vertical flip does the same to
        // top and bottom, giving 21 and -23.
        ExpectRect(f->rectangles[Collision2D::NoFlip], 23, -20, 24, -21, "no flip");
        ExpectRect(f->rectangles[Collision2D::HFlip], 23, -24, 20, -21, "h flip");
        ExpectRect(f->rectangles[Collision2D::VFlip], 21, -20, 24, -23, "v flip");
        ExpectRect(f->rectangles[Collision2D::HVFlip], 21, -24, 20, -23, "hv flip");
        ASSERT_EQ(f->circles.size(), 1u);
        // The unflipped circle centre is (2, 1) with radius 22, so the horizontal variant moves it
        // to (-2, 1).
        const Math::Circle2D* h = f->circles[0]->Variant(Collision2D::HFlip);
        EXPECT_FLOAT_EQ(h->center.x, -2.0f);
        EXPECT_FLOAT_EQ(h->center.y, 1.0f);
        EXPECT_FLOAT_EQ(h->radius, 22.0f);
    }
}

TEST(CollisionActors, MixedAnimationsAndOddShapes)
{
    Actors actors;
    const struct {
        int actor, animation, frames;
        float halfWidth;
        bool circle;
        float radius;
    } cases[] = {
        {32, 1, 3, 60, true, 60},    // BOSS_SPECIAL
        {32, 2, 1, 75, false, 0},    // BOSS_BASE: rectangle only
        {34, 2, 1, 32, false, 0},    // QUAD_DEAD
        {39, 0, 1, 115, true, 100},  // Math bomb: circle inside its box
        {41, 4, 2, 120, false, 0},   // PR_LEVEL5
        {45, 1, 1, 32, false, 0},    // EXYOUR_ATTACK
        {49, 3, 2, 18, true, 18},    // GEO_ATTACK
        {55, 1, 2, 6, false, 0},     // BI_LEVEL2
    };
    for (const auto& c : cases) {
        const Collision2D::CollisionActor* a = actors.list[c.actor];
        ASSERT_LT(std::size_t(c.animation), a->animations.size()) << c.actor;
        const Collision2D::CollisionAnimation* anim = a->animations[c.animation];
        EXPECT_EQ(int(anim->frames.size()), c.frames) << c.actor;
        // Checks the last frame of each sampled animation, while the shape-rules test checks the
        // first.
        const Collision2D::CollisionFrame* f = anim->frames.back();
        EXPECT_FLOAT_EQ(f->rectangles[0].right, c.halfWidth) << c.actor;
        EXPECT_FLOAT_EQ(f->rectangles[0].left, -c.halfWidth) << c.actor;
        EXPECT_EQ(f->circles.size(), c.circle ? 1u : 0u) << c.actor;
        if (c.circle) {
            EXPECT_FLOAT_EQ(f->circles[0]->Variant(0)->radius, c.radius) << c.actor;
        }
    }
}

// The rules every row keeps: one shape per animation, repeated in each of
// its frames; rectangles centred on the sprite except the player figures;
// circles centred, as wide as their rectangle (the Math bomb's field lies
// inside it), user id 0, on exactly the sixteen round kinds.
TEST(CollisionActors, EveryRowKeepsTheShapeRules)
{
    Actors actors;
    const std::set<int> figures = {4, 70, 71, 72};
    const std::set<int> round = {4, 17, 18, 19, 20, 32, 33, 34, 39, 45, 49, 51, 53, 70, 71, 72};
    // (actor, animation) pairs of round kinds drawn without their circle.
    const std::set<std::pair<int, int>> squareAnimations = {{32, 2}, {34, 2}, {45, 1}, {49, 2}, {51, 1}};
    std::set<int> withCircles;
    std::set<float> radii;
    for (int i = 0; i < CollisionActors::Count; ++i) {
        const std::vector<Collision2D::CollisionAnimation*>& animations = actors.list[std::size_t(i)]->animations;
        for (std::size_t a = 0; a < animations.size(); ++a) {
            const std::string where = std::to_string(i) + " animation " + std::to_string(a);
            const Collision2D::CollisionFrame* first = animations[a]->frames.at(0);
            const Collision2D::QuillRect r = first->rectangles[Collision2D::NoFlip];
            if (figures.count(i)) {
                ExpectRect(r, 23, -20, 24, -21, where.c_str());
            } else {
                // Centred means left is -right and bottom is -top.
                EXPECT_FLOAT_EQ(r.left, -r.right) << where;
                EXPECT_FLOAT_EQ(r.bottom, -r.top) << where;
            }
            // A circle is expected only for a round kind in an animation not listed as drawn
            // without its circle.
            const bool circle = round.count(i) && !squareAnimations.count({i, int(a)});
            ASSERT_EQ(first->circles.size(), circle ? 1u : 0u) << where;
            if (circle) {
                withCircles.insert(i);
                const Math::Circle2D* c = first->circles[0]->Variant(Collision2D::NoFlip);
                radii.insert(c->radius);
                EXPECT_EQ(first->circles[0]->GetUserId(), 0) << where;
                if (figures.count(i)) {
                    EXPECT_FLOAT_EQ(c->center.x, 2.0f) << where;
                    EXPECT_FLOAT_EQ(c->center.y, 1.0f) << where;
                    EXPECT_FLOAT_EQ(c->radius, 22.0f) << where;
                } else {
                    EXPECT_FLOAT_EQ(c->center.x, 0.0f) << where;
                    EXPECT_FLOAT_EQ(c->center.y, 0.0f) << where;
                    // A circle's radius equals its box's half-width, except for actor 39, whose
                    // radius is 100 inside a 115 half-width box. No radius may exceed the smaller
                    // half-extent.
                    EXPECT_FLOAT_EQ(c->radius, i == 39 ? 100.0f : r.right) << where;
                    EXPECT_LE(c->radius, std::min(r.right, r.top)) << where;
                }
            }
            // Every later frame must repeat the first frame's four rectangles exactly and keep its
            // circle count and radius.
            for (const Collision2D::CollisionFrame* f : animations[a]->frames) {
                for (int flip = 0; flip < 4; ++flip) {
                    const Collision2D::QuillRect& fr = f->rectangles[flip];
                    const Collision2D::QuillRect& r0 = first->rectangles[flip];
                    EXPECT_TRUE(fr.top == r0.top && fr.left == r0.left && fr.right == r0.right &&
                                fr.bottom == r0.bottom)
                        << where << " flip " << flip;
                }
                ASSERT_EQ(f->circles.size(), first->circles.size()) << where;
                if (!f->circles.empty()) {
                    EXPECT_FLOAT_EQ(f->circles[0]->Variant(0)->radius, first->circles[0]->Variant(0)->radius)
                        << where;
                }
            }
        }
    }
    // Equality here also proves that each round kind has at least one animation with a circle.
    EXPECT_EQ(withCircles, round);
    // These are the only radii found across all rows.
    EXPECT_EQ(radii, (std::set<float>{11, 18, 22, 27, 55, 60, 100}));
}

TEST(CollisionActors, EveryAnimationNamesAGeneratedImage)
{
    const std::string folder = ExecutableDir() + "/Resources/Animations/";
    struct stat st;
    // The images are generated separately, so the test is skipped rather than failed when the
    // folder is missing.
    if (stat(folder.c_str(), &st) != 0)
        GTEST_SKIP() << "no generated Resources beside the test";
    for (int i = 0; i < CollisionActors::Count; ++i) {
        const CollisionActors::ActorSpec* spec = CollisionActors::Spec(i);
        for (int a = 0; a < spec->animationCount; ++a) {
            // An animation's image is its name plus ".png" in the animations folder.
            const std::string path = folder + spec->animations[a].image + ".png";
            EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
        }
    }
}
