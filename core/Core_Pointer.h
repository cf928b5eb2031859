/*
 * Holds one counted reference to a T for as long as it points at it: construction from a raw or
 * other pointer adds a reference, a move hands the reference over without touching the count, and
 * reset, reassignment or destruction releases it, which deletes the object when its count reaches
 * 0. Equality, ordering and std::hash all use the raw address, so a Pointer can key sorted and
 * hashed containers.
 */
#ifndef QUILL_CORE_POINTER_H
#define QUILL_CORE_POINTER_H

#include "core/Core_Object.h"

#include <cstddef>
#include <functional>

namespace Core {

// Intrusive counted pointer to a Core::Object (or derived) object.
template <class T>
class Pointer {
public:
    Pointer() : m_object(nullptr) {}
    Pointer(std::nullptr_t) : m_object(nullptr) {}
    // Implicit, so a fresh object with count 0 goes to 1 here; Pointer<T> p(new T) followed by
    // p.Reset() brings it back to 0 and deletes it.
    Pointer(T* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    Pointer(const Pointer& other) : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    template <class U>
    Pointer(const Pointer<U>& other) : m_object(other.Get())
    {
        if (m_object)
            m_object->AddRef();
    }
    Pointer(Pointer&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }

    ~Pointer() { Reset(); }

    Pointer& operator=(const Pointer& other) { return Assign(other.m_object); }
    template <class U>
    Pointer& operator=(const Pointer<U>& other) { return Assign(other.Get()); }
    Pointer& operator=(T* object) { return Assign(object); }
    // The field is updated before the old object is released, so anything Release triggers sees
    // this pointer already holding the new value.
    Pointer& operator=(Pointer&& other) noexcept
    {
        if (this != &other) {
            T* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            if (old)
                old->Release();
        }
        return *this;
    }

    // Release and forget.
    void Reset()
    {
        T* old = m_object;
        m_object = nullptr;
        if (old)
            old->Release();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    bool operator==(const T* object) const { return m_object == object; }
    bool operator!=(const T* object) const { return m_object != object; }
    template <class U>
    bool operator==(const Pointer<U>& other) const { return m_object == other.Get(); }
    template <class U>
    bool operator!=(const Pointer<U>& other) const { return m_object != other.Get(); }
    // std::less gives a total order even across unrelated objects.
    bool operator<(const Pointer& other) const { return std::less<T*>()(m_object, other.m_object); }

private:
    // The new object gains its reference before the old one is released, so
    // re-assigning the same object (or one the old object keeps alive) is safe.
    Pointer& Assign(T* object)
    {
        if (object == m_object)
            return *this;
        if (object)
            object->AddRef();
        T* old = m_object;
        m_object = object;
        if (old)
            old->Release();
        return *this;
    }

    T* m_object;
};

} // namespace Core

namespace std {
template <class T>
struct hash<Core::Pointer<T>> {
    size_t operator()(const Core::Pointer<T>& pointer) const noexcept { return hash<T*>()(pointer.Get()); }
};
} // namespace std

#endif
