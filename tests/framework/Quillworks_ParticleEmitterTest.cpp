/*
 * Tests the particle emitters: where each shape places a new particle and which way it points, the
 * base emitter with no script, and saving, loading and cloning. SetUp seeds the random generator
 * so draws repeat. DrawFrom takes one position and direction from an emitter, and many draws give
 * the ranges and shares the checks bound. Saved bytes are compared through Bytes. A sentinel read
 * after the loads shows the reader consumed exactly what was written.
 */
#include "framework/Quillworks_CircleEmitter.h"
#include "framework/Quillworks_DiskEmitter.h"
#include "framework/Quillworks_FilledRectangleEmitter.h"
#include "framework/Quillworks_LineEmitter.h"
#include "framework/Quillworks_ParticleEmitter.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_RectangleEmitter.h"

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Quillworks;

namespace {

struct Draw {
    Math::Point2D position;
    Math::Vector2D direction;
};

// Draws one particle with a 0.016 time step and returns whatever GetPositionAndDirection wrote.
Draw DrawFrom(ParticleEmitter& emitter)
{
    Draw d;
    emitter.GetPositionAndDirection(0.016f, d.position, d.direction);
    return d;
}

// Copies the file's whole buffer so two saves can be compared byte for byte.
std::vector<unsigned char> Bytes(Core::MemoryFile& file)
{
    const Core::ByteBuffer& b = file.GetBuffer();
    return std::vector<unsigned char>(b.GetData(), b.GetData() + b.GetSize());
}

class Emitters : public ::testing::Test {
protected:
    // A fixed seed per test keeps the counting checks below independent of run order.
    void SetUp() override { SeedRandom(11); }
};

} // namespace

TEST_F(Emitters, PointAndLineGeometry)
{
    // A minimum and maximum angle of 90 both fix the direction straight up, at (0, 1).
    PointEmitter up(Math::Point2D(3, 4), 90, 90);
    LineEmitter along(Math::Point2D(0, 0), Math::Point2D(10, 0));
    LineEmitter back(Math::Point2D(10, 0), Math::Point2D(0, 0));
    LineEmitter dot(Math::Point2D(2, 2), Math::Point2D(2, 2));
    for (int i = 0; i < 200; ++i) {
        Draw p = DrawFrom(up);
        EXPECT_EQ(p.position.x, 3.0f);
        EXPECT_EQ(p.position.y, 4.0f);
        EXPECT_NEAR(p.direction.x, 0.0f, 1e-6f);
        EXPECT_NEAR(p.direction.y, 1.0f, 1e-6f);

        Draw a = DrawFrom(along);
        EXPECT_EQ(a.position.y, 0.0f);
        EXPECT_GE(a.position.x, 0.0f);
        EXPECT_LE(a.position.x, 10.0f);
        EXPECT_EQ(a.direction.x, 0.0f);
        EXPECT_EQ(a.direction.y, 1.0f) << "left of the way from A to B";
        // Swapping the ends flips that normal to (0, -1).
        EXPECT_EQ(DrawFrom(back).direction.y, -1.0f);

        Draw d = DrawFrom(dot);
        EXPECT_EQ(d.direction.x, 0.0f) << "no length, no direction";
        EXPECT_EQ(d.direction.y, 0.0f);
    }
    // Angles spanning 0 to 360 still give unit-length directions.
    PointEmitter fan(Math::Point2D(0, 0), 0, 360);
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR(DrawFrom(fan).direction.Length(), 1.0f, 1e-5f);
}

TEST_F(Emitters, CircleAndDiskGeometry)
{
    CircleEmitter ring(Math::Point2D(5, 5), 20);
    DiskEmitter disk(Math::Point2D(-3, 1), 10);
    int inner = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        Draw c = DrawFrom(ring);
        const Math::Vector2D offset = c.position - Math::Point2D(5, 5);
        // Points lie on the ring, and the direction is the outward unit normal: the offset divided
        // by the radius 20.
        EXPECT_NEAR(offset.Length(), 20.0f, 1e-3f);
        EXPECT_NEAR(c.direction.x, offset.x / 20.0f, 1e-5f);
        EXPECT_NEAR(c.direction.y, offset.y / 20.0f, 1e-5f);

        Draw d = DrawFrom(disk);
        const float r = (d.position - Math::Point2D(-3, 1)).Length();
        EXPECT_LE(r, 10.0f + 1e-4f);
        EXPECT_NEAR(d.direction.Length(), 1.0f, 1e-5f);
        // With an even radius, half of 10 is reached half the time; points spread evenly over the
        // area would give a quarter.
        inner += r <= 5.0f ? 1 : 0;
    }
    // the radius is drawn evenly: as many within half the radius as beyond
    EXPECT_NEAR(inner / static_cast<double>(draws), 0.5, 0.02);
}

TEST_F(Emitters, RectangleSidesAndFilledBounds)
{
    RectangleEmitter outline(0, 0, 100, 100);
    // Corner 2 lies at x = 100 and corner 3 at y = 100.
    EXPECT_EQ(outline.GetCorner(2).x, 100.0f);
    EXPECT_EQ(outline.GetCorner(3).y, 100.0f);
    int sides[4] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        Draw d = DrawFrom(outline);
        // The side is read from the direction: down is 0 at y = 0, right is 1 at x = 100, up is 2
        // at y = 100 and left is 3 at x = 0. onSide holds each side's distance, checked against
        // zero.
        const int side = d.direction.y < 0 ? 0 : d.direction.x > 0 ? 1 : d.direction.y > 0 ? 2 : 3;
        ++sides[side];
        const float onSide[4] = {d.position.y, d.position.x - 100, d.position.y - 100, d.position.x};
        EXPECT_NEAR(onSide[side], 0.0f, 1e-4f) << side;
    }
    // The expected shares are one sixth for sides 0 and 3 and one third for sides 1 and 2, within
    // 0.01.
    const double expected[4] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
    for (int s = 0; s < 4; ++s)
        EXPECT_NEAR(sides[s] / static_cast<double>(draws), expected[s], 0.01) << "side " << s;

    FilledRectangleEmitter filled(10, 20, 100, 50);
    int clearOfTheOutline = 0;
    const int filledDraws = 5000;
    for (int i = 0; i < filledDraws; ++i) {
        Draw d = DrawFrom(filled);
        EXPECT_GE(d.position.x, 10.0f);
        EXPECT_LE(d.position.x, 110.0f);
        EXPECT_GE(d.position.y, 20.0f);
        EXPECT_LE(d.position.y, 70.0f);
        // Directions are unit vectors along an axis, so the absolute components sum to exactly 1.
        EXPECT_EQ(std::fabs(d.direction.x) + std::fabs(d.direction.y), 1.0f);
        clearOfTheOutline += d.position.x > 11 && d.position.x < 109 && d.position.y > 21 && d.position.y < 69;
    }
    // spread over the inside (98 x 48 of 100 x 50), not on the outline
    EXPECT_NEAR(clearOfTheOutline / static_cast<double>(filledDraws), 0.94, 0.02);
}

TEST_F(Emitters, BaseWithoutScriptLeavesTheOutputsAlone)
{
    // With no script, GetPositionAndDirection and Update leave the passed position and direction
    // as they were.
    ParticleEmitter plain;
    Math::Point2D p(7, 8);
    Math::Vector2D v(0.5f, 0.25f);
    plain.GetPositionAndDirection(0.1f, p, v);
    plain.Update(0.1f);
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(v.y, 0.25f);
}

TEST_F(Emitters, SaveFormatAndRoundTripOfEveryKind)
{
    Core::MemoryFile point;
    PointEmitter(Math::Point2D(1, 2), 10, 20).Save(&point);
    const std::vector<unsigned char> bytes = Bytes(point);
    // Seven header bytes, then 16 for the point emitter's point and two angles, the same fields
    // the next test writes by hand.
    ASSERT_EQ(bytes.size(), 7u + 16u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 7),
              (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0}))
        << "no script: flag, empty file name, copied, started";

    std::vector<Core::Pointer<ParticleEmitter>> kinds = {
        new ParticleEmitter(),
        new PointEmitter(Math::Point2D(1, 2), 10, 20),
        new LineEmitter(Math::Point2D(1, 2), Math::Point2D(3, 4)),
        new CircleEmitter(Math::Point2D(5, 6), 7),
        new DiskEmitter(Math::Point2D(-5, 6), 8),
        new RectangleEmitter(1, 2, 3, 4),
        new FilledRectangleEmitter(5, 6, 7, 8),
    };
    Core::MemoryFile file;
    for (auto& emitter : kinds)
        file << emitter;
    // A sentinel after the last emitter shows every load read exactly its own bytes.
    file << 12345;
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    for (auto& emitter : kinds) {
        Core::Pointer<ParticleEmitter> loaded;
        in >> loaded;
        ASSERT_TRUE(loaded);
        EXPECT_STREQ(loaded->GetClassName(), emitter->GetClassName());
        Core::MemoryFile a, b;
        // Saving the original and the loaded copy must give identical bytes.
        emitter->Save(&a);
        loaded->Save(&b);
        EXPECT_EQ(Bytes(a), Bytes(b)) << emitter->GetClassName();
        // the same draws from the same random sequence
        SeedRandom(3);
        Draw x = DrawFrom(*emitter);
        SeedRandom(3);
        Draw y = DrawFrom(*loaded);
        EXPECT_EQ(x.position.x, y.position.x) << emitter->GetClassName();
        EXPECT_EQ(x.direction.y, y.direction.y) << emitter->GetClassName();
    }
    int sentinel = 0;
    in >> sentinel;
    EXPECT_EQ(sentinel, 12345);
    EXPECT_FALSE(in.Failed());
}

TEST_F(Emitters, ScriptRecordsStayInStepWhateverTheFlags)
{
    struct Case {
        bool enabled, started;
        unsigned int blockLength; // written by a saver whose script ran
    } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 0}, {true, true, 9}};
    for (const Case& c : cases) {
        // The block is the marked saves' layout.
        Core::MemoryFile file;
        // Layout version 1 is set before writing, to match the saves this block layout belongs to.
        file.SetLayoutVersion(1);
        // Written in order: script enabled, file name, copied flag and started flag. A
        // length-prefixed block follows only when both enabled and started are set.
        file << c.enabled << Core::String("emitter.lua") << false << c.started;
        if (c.enabled && c.started) {
            file << c.blockLength;
            for (unsigned int i = 0; i < c.blockLength; ++i)
                file << static_cast<unsigned char>(i);
        }
        file << Math::Vector2D(4, 5) << 30.0f << 60.0f; // the point emitter's own fields
        file << 777;
        PointEmitter loaded;
        // The loader must skip any script block so the point emitter's own fields and the 777
        // sentinel are read in step.
        loaded.Load(&file);
        EXPECT_FALSE(file.Failed());
        EXPECT_EQ(loaded.GetPoint().x, 4.0f) << c.enabled << c.started;
        EXPECT_EQ(loaded.GetMaximumAngle(), 60.0f);
        EXPECT_EQ(loaded.IsScriptEnabled(), c.enabled);
        int sentinel = 0;
        file >> sentinel;
        EXPECT_EQ(sentinel, 777) << c.enabled << c.started << c.blockLength;
    }
}

TEST_F(Emitters, ClonesOwnTheirManagedObjectsOnce)
{
    Core::Pointer<PointEmitter> source = new PointEmitter(Math::Point2D(1, 1), 0, 45);
    Core::Pointer<Core::Object> shared = new Core::Object();
    // Adding the object gives the emitter a second reference, taking the count from 1 to 2.
    source->AddManagedObject(shared.Get(), "thing");
    EXPECT_EQ(shared->GetRefCount(), 2);
    // Clone copies the point and angles but not the managed list or the copied flag, so the count
    // stays at 2.
    Core::Pointer<PointEmitter> copy = static_cast<PointEmitter*>(source->Clone());
    EXPECT_EQ(copy->GetManagedObjectsCount(), 0) << "the list is not copied";
    EXPECT_EQ(copy->GetPoint().x, 1.0f);
    EXPECT_EQ(copy->GetMaximumAngle(), 45.0f);
    EXPECT_FALSE(copy->IsScriptCopied());
    EXPECT_EQ(shared->GetRefCount(), 2);
    // Dropping the source releases its one reference to the shared object.
    source = nullptr;
    EXPECT_EQ(shared->GetRefCount(), 1) << "let go once, by its one owner";
}
