#include "core/Core_ScriptObjectRegistry.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Core {

namespace {

// A serial is a generation above a slot number. Each noted object holds one
// slot, which carries its serial while it lives and 0 after; a slot freed
// and taken again gets a new generation, so an old handle never matches.
// The slots live in chunks that never move, so IsAlive reads one atomic
// word without a lock: script method calls check their object that way.
const unsigned kSlotBits = 26;
const std::uint64_t kSlotMask = (std::uint64_t(1) << kSlotBits) - 1;
const unsigned kChunkBits = 12;
const std::size_t kChunkSize = std::size_t(1) << kChunkBits;
const std::size_t kChunkCount = std::size_t(1) << (kSlotBits - kChunkBits);

typedef std::atomic<std::uint64_t> Slot;

// What one field of an object was charged.
struct FieldCharge {
    const void* field;
    std::size_t bytes;
};

// A noted object's serial and the bytes charged to it, those of its fields
// included.
struct Noted {
    std::uint64_t serial;
    std::size_t charge;
    std::vector<FieldCharge> fields;
};

// Function-local so that objects deleted during static tear-down still find it.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, Noted> serials;
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t slotsUsed = 0;
    std::uint64_t generation = 0;
    std::atomic<Slot*> chunks[kChunkCount] = {};
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry();
    return *registry;
}

// Stays false in a program that never hands an object to a script, so
// deleting objects costs nothing there.
std::atomic<bool> g_used(false);
std::atomic<ScriptObjectRegistry::ChargeGate> g_gate(nullptr);
std::atomic<std::size_t> g_charged(0);

Slot* SlotAt(Registry& registry, std::uint64_t slot)
{
    Slot* chunk = registry.chunks[slot >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[slot & (kChunkSize - 1)] : nullptr;
}

// Under the mutex; false when every slot is taken.
bool TakeSlot(Registry& registry, std::uint32_t& slot)
{
    if (!registry.freeSlots.empty()) {
        slot = registry.freeSlots.back();
        registry.freeSlots.pop_back();
        return true;
    }
    if (registry.slotsUsed > kSlotMask)
        return false;
    slot = registry.slotsUsed++;
    std::atomic<Slot*>& chunk = registry.chunks[slot >> kChunkBits];
    if (!chunk.load(std::memory_order_relaxed)) {
        Slot* fresh = new Slot[kChunkSize];
        for (std::size_t i = 0; i < kChunkSize; ++i)
            fresh[i].store(0, std::memory_order_relaxed);
        chunk.store(fresh, std::memory_order_release);
    }
    return true;
}

} // namespace

namespace {

// Under the mutex; null when every slot is taken.
Noted* NoteLocked(Registry& registry, const void* object)
{
    g_used.store(true, std::memory_order_relaxed);
    auto found = registry.serials.find(object);
    if (found != registry.serials.end())
        return &found->second;
    std::uint32_t slot = 0;
    if (!TakeSlot(registry, slot))
        return nullptr;
    const std::uint64_t serial = (++registry.generation << kSlotBits) | slot;
    SlotAt(registry, slot)->store(serial, std::memory_order_release);
    return &registry.serials.emplace(object, Noted{serial, 0, {}}).first->second;
}

} // namespace

std::uint64_t ScriptObjectRegistry::Note(const void* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const Noted* noted = NoteLocked(registry, object);
    return noted ? noted->serial : 0;
}

bool ScriptObjectRegistry::IsAlive(const void* object, std::uint64_t serial)
{
    if (!object || serial == 0)
        return false;
    Slot* slot = SlotAt(TheRegistry(), serial & kSlotMask);
    return slot && slot->load(std::memory_order_acquire) == serial;
}

void ScriptObjectRegistry::Forget(const void* object)
{
    if (!g_used.load(std::memory_order_relaxed))
        return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.serials.find(object);
    if (found == registry.serials.end())
        return;
    const std::uint64_t slot = found->second.serial & kSlotMask;
    g_charged.fetch_sub(found->second.charge, std::memory_order_relaxed);
    SlotAt(registry, slot)->store(0, std::memory_order_release);
    registry.freeSlots.push_back(static_cast<std::uint32_t>(slot));
    registry.serials.erase(found);
}

std::size_t ScriptObjectRegistry::GetCount()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.serials.size();
}

void ScriptObjectRegistry::SetChargeGate(ChargeGate gate)
{
    g_gate.store(gate);
}

bool ScriptObjectRegistry::Charge(const void* object, std::size_t bytes)
{
    const ChargeGate gate = g_gate.load();
    if (!gate || !object)
        return true;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const Charging verdict = gate(bytes);
    if (verdict != Charging::Counted)
        return verdict == Charging::Free;
    Noted* noted = NoteLocked(registry, object);
    // No slot left: a charge that could never be given back is refused.
    if (!noted)
        return false;
    noted->charge += bytes;
    g_charged.fetch_add(bytes, std::memory_order_relaxed);
    return true;
}

bool ScriptObjectRegistry::ChargeField(const void* object, const void* field, std::size_t bytes)
{
    const ChargeGate gate = g_gate.load();
    if (!gate || !object)
        return true;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.serials.find(object);
    Noted* noted = found != registry.serials.end() ? &found->second : nullptr;
    std::size_t* charged = nullptr;
    if (noted)
        for (FieldCharge& entry : noted->fields)
            if (entry.field == field)
                charged = &entry.bytes;
    const std::size_t before = charged ? *charged : 0;
    if (bytes <= before) {
        if (charged) {
            *charged = bytes;
            noted->charge -= before - bytes;
            g_charged.fetch_sub(before - bytes, std::memory_order_relaxed);
        }
        return true;
    }
    const Charging verdict = gate(bytes - before);
    if (verdict != Charging::Counted)
        return verdict == Charging::Free;
    if (!noted)
        noted = NoteLocked(registry, object);
    // No slot left: a charge that could never be given back is refused.
    if (!noted)
        return false;
    if (charged)
        *charged = bytes;
    else
        noted->fields.push_back(FieldCharge{field, bytes});
    noted->charge += bytes - before;
    g_charged.fetch_add(bytes - before, std::memory_order_relaxed);
    return true;
}

bool ScriptObjectRegistry::MayCharge(std::size_t bytes)
{
    const ChargeGate gate = g_gate.load();
    return !gate || gate(bytes) != Charging::Refused;
}

std::size_t ScriptObjectRegistry::GetCharged()
{
    return g_charged.load(std::memory_order_relaxed);
}

} // namespace Core
