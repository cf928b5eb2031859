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

// Function-local so that objects deleted during static tear-down still find it.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, std::uint64_t> serials;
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

std::uint64_t ScriptObjectRegistry::Note(const void* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    g_used.store(true, std::memory_order_relaxed);
    auto found = registry.serials.find(object);
    if (found != registry.serials.end())
        return found->second;
    std::uint32_t slot = 0;
    if (!TakeSlot(registry, slot))
        return 0;
    const std::uint64_t serial = (++registry.generation << kSlotBits) | slot;
    SlotAt(registry, slot)->store(serial, std::memory_order_release);
    registry.serials.emplace(object, serial);
    return serial;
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
    const std::uint64_t slot = found->second & kSlotMask;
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

} // namespace Core
