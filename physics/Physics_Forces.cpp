#include "physics/Physics_Forces.h"

#include <algorithm>

#include "physics/Physics_Stream.h"

namespace Physics2D {

uint32_t Forces::AddForce(const Core::Pointer<Force>& force) {
    if (freeSlots.empty()) {
        const uint32_t index = static_cast<uint32_t>(forceSlots.size());
        if (force.Get()) force->SetBody(body);
        forceSlots.push_back(force);
        return index;
    }
    const uint32_t index = static_cast<uint32_t>(freeSlots.back());
    if (force.Get()) force->SetBody(body);
    forceSlots[index] = force;
    freeSlots.pop_back();
    return index;
}

bool Forces::RemoveForce(int32_t index) {
    const uint32_t i = static_cast<uint32_t>(index);
    if (i >= forceSlots.size() || !forceSlots[i].Get()) return false;
    forceSlots[i] = Core::Pointer<Force>();
    freeSlots.push_back(index);
    return true;
}

bool Forces::RemoveAllForces() {
    for (size_t i = 0; i < forceSlots.size(); ++i) {
        if (forceSlots[i].Get()) {
            forceSlots[i] = Core::Pointer<Force>();
            freeSlots.push_back(static_cast<int32_t>(i));
        }
    }
    return true;
}

void Forces::UpdateForces(float dt, Math::Vector2D& forceSum, float& torqueSum) {
    for (size_t i = 0; i < forceSlots.size(); ++i) {
        Force* f = forceSlots[i].Get();
        if (!f) continue;
        const bool alive = f->Update(dt);
        forceSum += f->GetEvaluatedForce();
        torqueSum += f->GetEvaluatedTorque();
        if (!alive) RemoveForce(static_cast<int32_t>(i));
    }
}

void Forces::Save(Core::File* f) {
    Stream::WriteInt(f, static_cast<int32_t>(freeSlots.size()));
    for (size_t i = freeSlots.size(); i-- > 0;) Stream::WriteInt(f, freeSlots[i]);
    Stream::WriteUInt(f, static_cast<uint32_t>(forceSlots.size()));
    for (const Core::Pointer<Force>& p : forceSlots) f->WriteObject(p.Get());
}

// Counts are bounded by what the file holds and the free indices checked
// against the slots read, so a damaged record can neither allocate without
// bound nor make a later AddForce overwrite a live force.
void Forces::Load(Core::File* f) {
    forceSlots.clear();
    freeSlots.clear();
    uint32_t freeCount = 0;
    if (!f->ReadCount(freeCount, 4)) return;
    std::vector<int32_t> readFree(freeCount); // top of the stack first
    for (int32_t& v : readFree) v = Stream::ReadInt(f);
    uint32_t slotCount = 0;
    if (!f->ReadCount(slotCount, 1)) return;
    forceSlots.resize(slotCount);
    for (uint32_t i = 0; i < slotCount; ++i) {
        Force* force = f->ReadObjectAs<Force>();
        forceSlots[i] = force;
        if (force) force->RebindBody(body);
    }
    for (size_t i = readFree.size(); i-- > 0;) {
        const int32_t v = readFree[i];
        const bool valid = v >= 0 && static_cast<uint32_t>(v) < slotCount && !forceSlots[v].Get() &&
                           std::find(freeSlots.begin(), freeSlots.end(), v) == freeSlots.end();
        if (valid) freeSlots.push_back(v);
    }
}

} // namespace Physics2D
