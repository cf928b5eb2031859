#include "core/Core_ScriptObjectRegistry.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Core {

namespace {

// Function-local so that objects deleted during static tear-down still find it.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, std::uint64_t> serials;
    std::uint64_t nextSerial = 0;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry();
    return *registry;
}

// Stays false in a program that never hands an object to a script, so
// deleting objects costs nothing there.
std::atomic<bool> g_used(false);

} // namespace

std::uint64_t ScriptObjectRegistry::Note(const void* object)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    g_used.store(true, std::memory_order_relaxed);
    auto found = registry.serials.find(object);
    if (found != registry.serials.end())
        return found->second;
    const std::uint64_t serial = ++registry.nextSerial;
    registry.serials.emplace(object, serial);
    return serial;
}

bool ScriptObjectRegistry::IsAlive(const void* object, std::uint64_t serial)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.serials.find(object);
    return found != registry.serials.end() && found->second == serial;
}

void ScriptObjectRegistry::Forget(const void* object)
{
    if (!g_used.load(std::memory_order_relaxed))
        return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.serials.erase(object);
}

std::size_t ScriptObjectRegistry::GetCount()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.serials.size();
}

} // namespace Core
