// The dynamic object's saved record.
#include <gtest/gtest.h>

#include <cstring>

#include "DynamicTestSupport.h"
#include "collision/Collision_CollisionEngine.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;
using namespace DynamicTest;

namespace {

// Writes the object into an in-memory file and copies the buffer out, so the tests can read and
// overwrite single bytes at fixed offsets of the saved record.
std::vector<unsigned char> Bytes(const DynamicObject& o)
{
    Core::MemoryFile file;
    o.Write(file);
    const Core::ByteBuffer& b = file.GetBuffer();
    return std::vector<unsigned char>(b.GetData(), b.GetData() + b.GetSize());
}

// Wraps the bytes in a memory file and returns what Read returns, so a refused record shows up
// here as false.
bool ReadBack(const std::vector<unsigned char>& bytes, DynamicObject& into)
{
    Core::MemoryFile file(bytes.data(), bytes.size());
    return into.Read(file);
}

// memcpy copies the value's raw bytes, so the offset need not be aligned, for example a uint32_t
// at offset 29. There is no bounds check: offset plus sizeof(T) must lie inside the vector.
template <class T>
void Poke(std::vector<unsigned char>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Reads with memcpy for the same reason as Poke, and needs the same room past the offset.
template <class T>
T Peek(const std::vector<unsigned char>& bytes, size_t offset)
{
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

} // namespace

// Pins the offsets the other tests poke: kind word at 0, engine sub-step maximum at 12, z level
// byte at 20, floats at 29 and 49, segment count at 90, sub-step count at 121, candidate count at
// 400, then collision type and thickness.
TEST(DynamicObjectFile, RecordLayout)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1).Segment(0, 0, 1, 0);
    auto o = MakeObject(actor, 2.5f, 1);
    o->SetZCollision(9);
    Move(*o, 1, 2, 3, 4, 0, 45);
    const std::vector<unsigned char> bytes = Bytes(*o);
    // This object's kind word is 0; the damaged-record test expects a 2 here to be refused.
    EXPECT_EQ(Peek<uint32_t>(bytes, 0), 0u);
    // The record carries the engine-wide sub-step maximum as well as the object's own state; the
    // round-trip test shows that reading it sets the engine value again.
    EXPECT_EQ(Peek<uint32_t>(bytes, 12), uint32_t(CollisionEngine::GetMaximumInterpolationValue()));
    EXPECT_EQ(bytes[20], 9);
    // 3.0 is the x the object was moved to, and 45 at offset 49 is its end orientation.
    EXPECT_EQ(Peek<float>(bytes, 29), 3.0f);
    EXPECT_EQ(Peek<float>(bytes, 49), 45.0f);
    EXPECT_EQ(Peek<int32_t>(bytes, 90), 1);   // segments of the frame
    EXPECT_EQ(Peek<uint32_t>(bytes, 121), uint32_t(o->interpolationSteps));
    // No candidates were added, so the count is 0 and the collision type sits right after it at
    // 404.
    EXPECT_EQ(Peek<uint32_t>(bytes, 400), 0u);
    EXPECT_EQ(bytes[404], 1);                  // collisionType follows the empty candidates
    // The thickness passed to MakeObject follows the type byte. Each candidate adds four bytes
    // before these two fields, as the round-trip test checks at 404 + 4 * 6.
    EXPECT_EQ(Peek<float>(bytes, 405), 2.5f);
}

// Nearly every saved field is set away from its default, so a field that is not written or not
// read back fails one of the checks below.
TEST(DynamicObjectFile, RoundTripRestoresEveryField)
{
    MaximumGuard guard;
    Actor actor;
    actor.Frame().Circle(0, 0, 1).Circle(1, 1, 1).HotSpot(2, 2);
    auto o = MakeObject(actor, 1.5f, 1);
    o->SetZCollision(4);
    o->SetCanCollid(3, true);
    o->SetCanCollid(254, true);
    o->SetUpdateOnIdle(true);
    o->SetBoundingRectangleCheckingTileMap(false);
    o->SetCurrentCollisionFrame(0, 0, true, false);
    o->index = 17;
    Move(*o, 1, 2, 5, 2, 10, 20);
    // Six candidates, 3, 6 up to 18. After reading, the test expects a capacity of 10 and the last
    // entry, candidates[5], to be 6 * 3 = 18.
    for (int32_t k = 1; k <= 6; ++k)
        o->AddCandidate(k * 3);
    o->spareVector = Math::Vector2D(7, 8);
    o->spareValue = 0.25f;
    o->firstCellColumn = 2;
    o->lastCellRow = 5;
    o->results.currentDGEO_CNumber = 1;
    // The maximum is set to 33 just before writing, so the record holds 33. Setting it back to 20
    // afterwards means the check that follows the read proves Read loads 33 into the engine.
    CollisionEngine::SetMaximumInterpolationValue(33);
    const std::vector<unsigned char> bytes = Bytes(*o);
    EXPECT_EQ(bytes[404 + 4 * 6], 1);   // collisionType after six candidates
    CollisionEngine::SetMaximumInterpolationValue(20);

    // Four bytes per candidate: 404 + 24 = 428 is where the collision type lands with six
    // candidates.
    DynamicObject copy(true);
    ASSERT_TRUE(ReadBack(bytes, copy));
    EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), 33);
    // The owner is not part of the record, so a loaded object starts without one.
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.index, 17);
    EXPECT_EQ(copy.GetZCollision(), 4);
    EXPECT_EQ(copy.oldPosition, o->oldPosition);
    EXPECT_EQ(copy.position, o->position);
    EXPECT_EQ(copy.orientation, 20.0f);
    EXPECT_EQ(copy.positionDelta, o->positionDelta);
    EXPECT_EQ(copy.stepPositionDelta, o->stepPositionDelta);
    EXPECT_EQ(copy.spareVector, o->spareVector);
    EXPECT_EQ(copy.spareValue, 0.25f);
    EXPECT_TRUE(copy.GetUpdateOnIdle());
    EXPECT_FALSE(copy.GetBoundingRectangleCheckingTileMap());
    EXPECT_TRUE(copy.flipH);
    EXPECT_TRUE(copy.moving);
    EXPECT_EQ(copy.interpolationSteps, o->interpolationSteps);
    EXPECT_TRUE(copy.GetCanCollid(3));
    EXPECT_TRUE(copy.GetCanCollid(254));
    EXPECT_FALSE(copy.GetCanCollid(4));
    EXPECT_EQ(copy.firstCellColumn, 2);
    EXPECT_EQ(copy.lastCellRow, 5);
    EXPECT_EQ(copy.buffer_Candidates, 10);
    ASSERT_EQ(copy.currentCandidatesNumber, 6);
    EXPECT_EQ(copy.candidates[5], 18);
    EXPECT_EQ(copy.GetCollisionType(), 1);
    EXPECT_EQ(copy.GetCollisionThickness(), 1.5f);
    EXPECT_EQ(copy.localCircles.size(), 2u);
    EXPECT_EQ(copy.localHotSpots.size(), 1u);
    EXPECT_EQ(copy.results.currentDGEO_CNumber, 1);
    // No actor comes with the record: the object sits out until one is attached.
    copy.Update();
    // With no actor, Update leaves the frame null, and the object takes no part until
    // SetCollisionActor is called.
    EXPECT_EQ(copy.GetCurrentCollisionFrame(), nullptr);
}

// Each case damages one field of a record that reads fine, and each must be refused. The case
// names give the reason.
TEST(DynamicObjectFile, DamagedRecordsAreRefused)
{
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        bool byte;
    } cases[] = {
        {"kind of another object", 0, 2, false},
        {"z level 255", 20, 255, true},
        {"position not a number", 29, 0x7fc00000u, false},
        {"segment list of a billion", 90, 1000000000u, false},
        {"no sub-steps", 121, 0, false},
        {"no candidate capacity", 396, 0, false},
        {"candidate count at the capacity", 400, 5, false},
        {"candidate count past the file", 400, 4, false},
    };
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 1, 0);
    // The undamaged record is read once first, so every failure below comes from the damage alone.
    const std::vector<unsigned char> good = Bytes(*o);
    {
        DynamicObject fine(true);
        ASSERT_TRUE(ReadBack(good, fine));
    }
    for (const Case& k : cases) {
        std::vector<unsigned char> bad = good;
        // The z level is a single byte, so only that byte changes. Every other case overwrites
        // four bytes.
        if (k.byte)
            bad[k.offset] = uint8_t(k.value);
        else
            Poke(bad, k.offset, k.value);
        // A count of 4 stays below the capacity of 5, so only cutting the file to 412 bytes, which
        // is room for two candidates, makes this case fail, and it fails on length alone.
        if (k.offset == 400 && k.value == 4)
            bad.resize(404 + 8);   // four candidates promised, two present
        DynamicObject copy(true);
        EXPECT_FALSE(ReadBack(bad, copy)) << k.name;
    }
    // Cuts at 10 bytes, at 200 bytes and one byte short of the whole record. Even the loss of the
    // last byte must be refused.
    for (size_t cut : {size_t(10), size_t(200), good.size() - 1}) {
        std::vector<unsigned char> shortRecord(good.begin(), good.begin() + long(cut));
        DynamicObject copy(true);
        EXPECT_FALSE(ReadBack(shortRecord, copy)) << cut;
    }
}

// The maximum stored at offset 12 goes through the engine's setter on read. In the cases, 0, 1 and
// anything above 1 << 20 leave the earlier 20 in place, while values from 2 to 1 << 20 are taken.
TEST(DynamicObjectFile, SubStepBoundFromARecordObeysTheSetter)
{
    struct Case {
        uint32_t stored;
        int32_t after;
    } cases[] = {{0, 20}, {1, 20}, {2, 2}, {7, 7}, {1u << 20, 1 << 20},
                 // More sub-steps than any record may hold would stall every
                 // later pass of every layer.
                 {(1u << 20) + 1, 20}, {0x7FFFFFFFu, 20}, {0x80000000u, 20}};
    MaximumGuard guard;
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 0, 0);
    for (const Case& k : cases) {
        // Reset before every write, so a value taken in one case cannot carry over into the next.
        // Bytes then writes 20 at offset 12, and Poke overwrites it.
        CollisionEngine::SetMaximumInterpolationValue(20);
        std::vector<unsigned char> bytes = Bytes(*o);
        Poke(bytes, 12, k.stored);
        DynamicObject copy(true);
        ASSERT_TRUE(ReadBack(bytes, copy));
        EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), k.after) << k.stored;
        // A loaded object never gets a sub-step count the tests cannot divide by.
        copy.SetCollisionActor(actor.Get(), 0, 0);
        // A move to x = 50 asks for many sub-steps, so the loaded maximum limits the count.
        // Whatever value was stored, the count must still be at least 1.
        copy.SetPosition(Math::Point2D(50, 0));
        copy.Update();
        EXPECT_GE(copy.interpolationSteps, 1);
    }
}

// Two objects are saved after their pass and loaded into fresh objects. Both pairs are then moved
// the same way, and the contact results must match field by field.
TEST(DynamicObjectFile, LoadedPairCollidesLikeTheOriginal)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1).Segment(-1, -1, 1, -1);
    auto a = MakeObject(actor, 0.5f), b = MakeObject(actor, 0.5f);
    a->index = 1;
    b->index = 2;
    // One frame apart, then saved after the pass.
    Move(*a, 0, 0, 2, 0);
    Move(*b, 10, 0, 9, 0);
    // After PostUpdate the motion counts as finished, so each record is saved with the object
    // standing at its end pose.
    a->PostUpdate();
    b->PostUpdate();
    const std::vector<unsigned char> bytesA = Bytes(*a), bytesB = Bytes(*b);
    DynamicObject la(true), lb(true);
    ASSERT_TRUE(ReadBack(bytesA, la));
    ASSERT_TRUE(ReadBack(bytesB, lb));
    // Actors are not saved, so each loaded object needs SetCollisionActor before its Update can
    // build world shapes.
    la.SetCollisionActor(actor.Get(), 0, 0);
    lb.SetCollisionActor(actor.Get(), 0, 0);

    // The next frame brings the two together, in both worlds.
    for (DynamicObject* o : {a.get(), static_cast<DynamicObject*>(&la)})
        o->SetPosition(Math::Point2D(6, 0.5f));
    for (DynamicObject* o : {b.get(), static_cast<DynamicObject*>(&lb)})
        o->SetPosition(Math::Point2D(7, 0));
    for (DynamicObject* o : {a.get(), b.get(), static_cast<DynamicObject*>(&la),
                             static_cast<DynamicObject*>(&lb)})
        o->Update();
    // A single call from A's side fills the results of both objects, which is why B's record is
    // checked at the end without a call of its own.
    a->CheckGeometricCollision(*b, 0);
    la.CheckGeometricCollision(lb, 0);
    ASSERT_EQ(a->results.currentDGEO_CNumber, 1);
    ASSERT_EQ(la.results.currentDGEO_CNumber, 1);
    // The original pair's first contact is the reference, and the loaded pair must reproduce it.
    const DGEO_C& want = a->results.geometricResults[0];
    const DGEO_C& got = la.results.geometricResults[0];
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.contactPosition, want.contactPosition);
    EXPECT_EQ(got.currentCirclesNumber, want.currentCirclesNumber);
    EXPECT_EQ(got.currentLineSegmentsNumber, want.currentLineSegmentsNumber);
    for (int32_t k = 0; k < want.currentCirclesNumber; ++k) {
        EXPECT_EQ(got.circles[size_t(k)].contactPoint[0], want.circles[size_t(k)].contactPoint[0]);
        EXPECT_EQ(got.circles[size_t(k)].normal[0], want.circles[size_t(k)].normal[0]);
    }
    // B's contact came from A's call, in both the original and the loaded world.
    EXPECT_EQ(lb.results.geometricResults[0].contactPosition,
              b->results.geometricResults[0].contactPosition);
}
