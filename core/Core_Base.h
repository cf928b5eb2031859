#ifndef QUILL_CORE_BASE_H
#define QUILL_CORE_BASE_H

#include <cstddef>
#include <new>

namespace Core {

// Empty base that gives engine classes the pooled allocation operators:
// objects come from the pool of their exact size, under the memory mutex.
class Base {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* block, std::size_t size) noexcept;
    // Called only when a constructor throws inside a file-and-line
    // new-expression. The size is not passed here; the block goes back when
    // it is the last one this thread took through the file-and-line form
    // (a constructor that itself made such objects leaves it to the heap).
    static void operator delete(void* block, const char* file, int line) noexcept;

    // Over-aligned classes bypass the pools.
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

    // The class operators hide the global placement form; keep it usable.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

} // namespace Core

#endif
