#include "physics/Physics_Forces.h"

#include "physics/Physics_Stream.h"

#include "core/Core_ScriptObjectRegistry.h"

namespace Physics2D {

// A force that outlives its container (a script may hold it) must not point
// at the body that is gone.
Forces::~Forces() {
    for (const Core::Pointer<Force>& force : forceSlots) Detach(force.Get());
    Core::ScriptObjectRegistry::Forget(this);
}

void Forces::Detach(Force* force) const {
    if (force && force->GetBody() == body) force->RebindBody(nullptr);
}

uint32_t Forces::AddForce(const Core::Pointer<Force>& force) {
    if (force.Get()) force->AttachBody(body, frame);
    if (freeSlots.empty()) {
        forceSlots.push_back(force);
        return static_cast<uint32_t>(forceSlots.size() - 1);
    }
    const uint32_t index = static_cast<uint32_t>(freeSlots.back());
    forceSlots[index] = force;
    freeSlots.pop_back();
    return index;
}

bool Forces::RemoveForce(int32_t index) {
    const uint32_t i = static_cast<uint32_t>(index);
    if (i >= forceSlots.size() || !forceSlots[i].Get()) return false;
    Detach(forceSlots[i].Get());
    forceSlots[i] = Core::Pointer<Force>();
    freeSlots.push_back(index);
    return true;
}

bool Forces::RemoveAllForces() {
    for (size_t i = 0; i < forceSlots.size(); ++i) {
        if (forceSlots[i].Get()) {
            Detach(forceSlots[i].Get());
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
    Stream::WriteFreeStack(f, freeSlots);
    Stream::WriteUInt(f, static_cast<uint32_t>(forceSlots.size()));
    for (const Core::Pointer<Force>& p : forceSlots) f->WriteObject(p.Get());
}

// Counts are bounded by what the file holds and the free indices checked
// against the slots read, so a damaged record can neither allocate without
// bound nor make a later AddForce overwrite a live force.
void Forces::Load(Core::File* f) {
    forceSlots.clear();
    freeSlots.clear();
    std::vector<int32_t> readFree;
    if (!Stream::ReadFreeStack(f, readFree)) return;
    uint32_t slotCount = 0;
    if (!f->ReadCount(slotCount, 1)) return;
    forceSlots.resize(slotCount);
    for (uint32_t i = 0; i < slotCount; ++i) {
        // A force that a damaged file also gives another slot or body stays
        // with the first: its plain body pointer names one body only.
        Force* force = f->ReadObjectAs<Force>();
        if (!force || force->GetBody()) continue;
        forceSlots[i] = force;
        force->RebindBody(body, frame);
    }
    Stream::RestoreFreeStack(readFree, freeSlots, [&](int32_t v) {
        return v >= 0 && static_cast<uint32_t>(v) < slotCount && !forceSlots[v].Get();
    });
}

} // namespace Physics2D
