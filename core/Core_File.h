#ifndef QUILL_CORE_FILE_H
#define QUILL_CORE_FILE_H

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Core {

// Binary byte sink and source with an object table: an object graph is
// written with each object's body once and later references as ids; objects
// are written by class name and re-created through the class registry.
//
// Reading is checked: a read past the end, a count or length larger than the
// bytes left, an unknown class or a bad reference puts the file in a failed
// state, after which every read fails and yields zeros, empty values or null.
class File {
public:
    File();
    virtual ~File();

    virtual void Write(const void* bytes, std::size_t length) = 0;
    // Copies the next `length` bytes; on failure fills the destination with
    // zeros, marks the file failed and returns false.
    virtual bool Read(void* destination, std::size_t length) = 0;
    virtual void WriteObject(Object* object);
    virtual Object* ReadObject();

    // Bytes that can still be read.
    virtual std::uint64_t GetRemaining() const = 0;
    virtual bool Failed() const;
    // For record readers that find a value the object cannot take (an index
    // outside its lists): the file fails as if the bytes had run out.
    void MarkFailed() { SetFailed(); }

    // Reads an object reference and checks that it is a T; a reference to
    // an object of another class fails the file and yields null.
    template <class T>
    T* ReadObjectAs()
    {
        Object* object = ReadObject();
        T* typed = dynamic_cast<T*>(object);
        if (object && !typed)
            RejectObject(object);
        return typed;
    }

    File& operator<<(int value);
    File& operator<<(unsigned int value);
    File& operator<<(float value);
    File& operator<<(double value);
    File& operator<<(bool value);
    File& operator<<(unsigned char value);
    File& operator<<(const String& text);
    File& operator<<(const std::string& text);
    File& operator<<(const char* text);
    File& operator<<(const std::vector<float>& values);

    File& operator>>(int& value);
    File& operator>>(unsigned int& value);
    File& operator>>(float& value);
    File& operator>>(double& value);
    File& operator>>(bool& value);
    File& operator>>(unsigned char& value);
    File& operator>>(String& text);
    File& operator>>(std::string& text);
    File& operator>>(std::vector<float>& values);

    // Reads a u32 count and fails the file when the count cannot be right:
    // each element takes at least `minElementBytes` of what is left.
    bool ReadCount(std::uint32_t& count, std::size_t minElementBytes);

    // Charges memory a reader is about to set aside for what the file
    // describes (slots beyond the records it holds, say). The total a file
    // may be charged is a fixed slack plus a multiple of the bytes it had
    // left at the first charge; past it the file fails and false returns.
    bool ChargeAllocation(std::uint64_t bytes);
    static const std::uint64_t kAllocationSlack = 16u << 20;
    static const std::uint64_t kAllocationPerByte = 64;

    // The layout of records whose form changed over time: 0 is the first
    // one; a file that names a later one in its header sets it, and the
    // records written or read through this file follow it.
    void SetLayoutVersion(std::uint32_t version) { m_layoutVersion = version; }
    std::uint32_t GetLayoutVersion() const { return m_layoutVersion; }

    // Deepest nesting of object bodies accepted while reading.
    static const int kMaxObjectDepth = 1024;

protected:
    void SetFailed() { m_failed = true; }
    // Fails the file over an object read where another class was expected;
    // when the last outermost ReadObject created that object and nothing
    // holds it, it is deleted. Inside a read the object stays held by the file
    // and goes with the other unowned objects when the outermost read ends.
    void RejectObject(Object* object);
    // Forgets every object and restarts the numbering at 1.
    void ClearObjectTable();

public:
    // True while `object`'s Load runs on this file: a reference to it from
    // inside that body points back up the graph being read.
    bool IsLoading(const Object* object) const;

private:
    Object* ReadObjectReference();
    // Ends an outermost read: every object it created was held by the file;
    // those nobody else holds stay held until the file goes or its table is
    // cleared, `result` keeps the count it has without the file (maybe 0).
    void ReleaseHeld(Object* result);
    void ReleaseKept();

    // A u32 length and the bytes, no terminator.
    File& WriteText(const char* text, std::size_t length);
    bool ReadText(std::string& text);
    template <class V>
    File& WriteRaw(const V& value)
    {
        Write(&value, sizeof(value));
        return *this;
    }
    template <class V>
    File& ReadRaw(V& value)
    {
        Read(&value, sizeof(value));
        return *this;
    }

    std::unordered_map<const Object*, std::uint32_t> m_idsByObject;
    std::unordered_map<std::uint32_t, Object*> m_objectsById;
    // Objects created by the outermost read in progress, each holding one
    // reference, so that a nested reference dropped while its Load runs
    // cannot delete an object that is still being filled.
    std::vector<std::pair<Object*, std::uint32_t>> m_held;
    std::vector<const Object*> m_loading;
    std::vector<Object*> m_kept;
    Object* m_lastCreated;
    std::uint64_t m_allowance;
    bool m_allowanceSet;
    std::uint32_t m_nextId;
    std::uint32_t m_layoutVersion;
    int m_depth;
    bool m_failed;

    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

template <class T>
File& operator<<(File& file, const Pointer<T>& pointer)
{
    file.WriteObject(pointer.Get());
    return file;
}

template <class T>
File& operator>>(File& file, Pointer<T>& pointer)
{
    pointer = file.ReadObjectAs<T>();
    return file;
}

template <class T, class = typename std::enable_if<std::is_base_of<Object, T>::value>::type>
File& operator<<(File& file, T* object)
{
    file.WriteObject(object);
    return file;
}

template <class T, class = typename std::enable_if<std::is_base_of<Object, T>::value>::type>
File& operator>>(File& file, T*& object)
{
    object = file.ReadObjectAs<T>();
    return file;
}

// An object in place: its own Save/Load only, no reference header.
template <class T, class = typename std::enable_if<std::is_base_of<Object, T>::value>::type>
File& operator<<(File& file, T& object)
{
    object.Save(&file);
    return file;
}

template <class T, class = typename std::enable_if<std::is_base_of<Object, T>::value>::type>
File& operator>>(File& file, T& object)
{
    object.Load(&file);
    return file;
}

template <class T>
File& operator<<(File& file, const std::vector<Pointer<T>>& pointers)
{
    file << static_cast<unsigned int>(pointers.size());
    for (const Pointer<T>& pointer : pointers)
        file.WriteObject(pointer.Get());
    return file;
}

template <class T>
File& operator>>(File& file, std::vector<Pointer<T>>& pointers)
{
    std::uint32_t count;
    // Every reference takes at least its presence byte.
    if (!file.ReadCount(count, 1))
        return file;
    pointers.clear();
    pointers.resize(count);
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i)
        pointers[i] = file.ReadObjectAs<T>();
    return file;
}

} // namespace Core

#endif
