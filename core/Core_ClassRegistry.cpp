/*
 * Maps class names to factories in a function-local static map that the static registration
 * records fill, whichever translation unit runs first. Keys are the callers' pointers, compared by
 * content, so each name must outlive the map. CreateObject looks a name up and calls its factory.
 */
#include "core/Core_ClassRegistry.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace Core {

namespace {

// The registry is filled before the memory mutex matters and lives until
// exit, so it takes its nodes from the C heap directly.
template <class T>
struct CHeapAllocator {
    typedef T value_type;
    CHeapAllocator() noexcept {}
    template <class U>
    CHeapAllocator(const CHeapAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        void* block = std::malloc(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { std::free(block); }
    template <class U>
    bool operator==(const CHeapAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const CHeapAllocator<U>&) const noexcept { return false; }
};

struct NameLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::map<const char*, ClassRegistryEntry, NameLess, CHeapAllocator<std::pair<const char* const, ClassRegistryEntry>>>
    RegistryMap;

RegistryMap& Registry()
{
    // Built on the first Register or Find call, which avoids depending on the order of static
    // initialization across translation units.
    static RegistryMap registry;
    return registry;
}

} // namespace

ClassRegistry::Register::Register(const char* name, ClassFactory factory)
{
    m_entry.name = name;
    m_entry.factory = factory;
    // emplace leaves an existing key alone, so the first registration wins; a null name stays in
    // its record only.
    if (name)
        Registry().emplace(name, m_entry);
}

const ClassRegistryEntry* ClassRegistry::Find(const char* name)
{
    if (!name)
        return nullptr;
    RegistryMap& registry = Registry();
    auto found = registry.find(name);
    // Map nodes never move on insertion, so the returned pointer stays valid.
    return found == registry.end() ? nullptr : &found->second;
}

Object* CreateObject(const char* name)
{
    const ClassRegistryEntry* entry = ClassRegistry::Find(name);
    if (!entry || !entry->factory)
        return nullptr;
    return entry->factory();
}

} // namespace Core
