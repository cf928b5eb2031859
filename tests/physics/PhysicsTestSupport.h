#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace PhysicsTest {

// Restores the process-wide settings every test may change.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }

    static void ResetGlobals() {
        Physics2D::PhysicsEngine::SetScale(1.0f);
        Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
        Physics2D::PhysicsEngine::SetMaximumAngularSpeedBase(static_cast<float>(2.0 * 3.14159265358979323846));
        float zero = 0.0f;
        Physics2D::PhysicsEngine::SetSimulationStep(zero);
        Physics2D::ConstraintSolver::SetPositionalPassFlag(false);
    }
};

inline Core::Pointer<Physics2D::RigidBody> MakeBody(float mass, float inertia, Math::Vector2D position,
                                                    int kind = 0) {
    Core::Pointer<Physics2D::RigidBody> b(new Physics2D::RigidBody(
        Physics2D::MassProperties(mass, inertia, Math::Point2D()), kind, nullptr, nullptr, nullptr));
    b->SetPosition(position);
    return b;
}

// The bytes an object writes as a framed reference.
inline std::vector<unsigned char> WriteReference(Core::Object* object) {
    Core::MemoryFile out;
    out.WriteObject(object);
    const Core::ByteBuffer& buf = out.GetBuffer();
    return std::vector<unsigned char>(buf.GetData(), buf.GetData() + buf.GetSize());
}

// The bytes of a reference to an object that the file has already given:
// flag, class name and id, without a body.
inline std::vector<unsigned char> ReferenceTo(const std::string& className, unsigned int id) {
    Core::MemoryFile out;
    out << static_cast<unsigned char>(1) << className << id;
    const Core::ByteBuffer& buf = out.GetBuffer();
    return std::vector<unsigned char>(buf.GetData(), buf.GetData() + buf.GetSize());
}

// Replaces the framed object of the given class at its n-th appearance
// (from 0), frameSize bytes long, with other bytes: a damaged file.
inline bool SpliceFrame(std::vector<unsigned char>& bytes, const std::string& className, int occurrence,
                        size_t frameSize, const std::vector<unsigned char>& replacement) {
    std::vector<unsigned char> pattern(4 + className.size());
    const uint32_t length = static_cast<uint32_t>(className.size());
    std::memcpy(pattern.data(), &length, 4);
    std::memcpy(pattern.data() + 4, className.data(), className.size());
    auto at = bytes.begin();
    for (int seen = 0;; ++seen, ++at) {
        at = std::search(at, bytes.end(), pattern.begin(), pattern.end());
        if (at == bytes.end() || at == bytes.begin()) return false;
        if (seen == occurrence) break;
    }
    const size_t frame = static_cast<size_t>(at - bytes.begin()) - 1; // the presence flag
    if (bytes.size() - frame < frameSize) return false;
    bytes.erase(bytes.begin() + frame, bytes.begin() + frame + frameSize);
    bytes.insert(bytes.begin() + frame, replacement.begin(), replacement.end());
    return true;
}

// Writes the object as a reference and reads it back from a fresh file.
template <class T>
Core::Pointer<T> RoundTrip(T* object) {
    const std::vector<unsigned char> bytes = WriteReference(object);
    Core::MemoryFile in(bytes.data(), bytes.size());
    Core::Pointer<T> result(in.ReadObjectAs<T>());
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.GetRemaining(), 0u);
    return result;
}

// Size of an object's own record, without the reference framing.
template <class T>
size_t RecordSize(T& object) {
    Core::MemoryFile out;
    object.Save(&out);
    return out.GetBuffer().GetSize();
}

} // namespace PhysicsTest
