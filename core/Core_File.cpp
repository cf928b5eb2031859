/*
 * Implements File's format: primitives are written as their raw bytes, text and float vectors as a
 * u32 count and then the bytes, and objects as a presence byte, class name and id, with the body
 * only the first time. Reading mirrors this, re-creating objects by class name through
 * CreateObject and resolving repeated ids through m_objectsById. During an outermost ReadObject
 * each created object holds one file reference in m_held. ReleaseHeld then settles them and keeps
 * unclaimed ones in m_kept until the table is cleared or the file is destroyed. ChargeAllocation
 * and ReadCount limit what a reader sets aside to what the remaining bytes can justify.
 */
#include "core/Core_File.h"

#include "core/Core_ClassRegistry.h"

#include <algorithm>
#include <cstring>

namespace Core {

namespace {
const std::uint32_t kInvalidLength = 0xFFFFFFFFu;
}

File::File()
    : m_lastCreated(nullptr), m_allowance(0), m_allowanceSet(false), m_nextId(0), m_layoutVersion(0), m_depth(0), m_failed(false)
{
}

File::~File()
{
    // Drops the references the file kept for objects nobody else claimed.
    ReleaseKept();
}

bool File::Failed() const { return m_failed; }

void File::ClearObjectTable()
{
    ReleaseKept();
    m_idsByObject.clear();
    m_objectsById.clear();
    m_lastCreated = nullptr;
    m_nextId = 0;
}

void File::WriteObject(Object* object)
{
    if (!object) {
        *this << static_cast<unsigned char>(0);
        return;
    }
    *this << static_cast<unsigned char>(1);
    auto found = m_idsByObject.find(object);
    // An object already written goes out as class name and id only, so each body appears once in
    // the stream.
    if (found != m_idsByObject.end()) {
        *this << object->GetClassName() << static_cast<unsigned int>(found->second);
        return;
    }
    // The id is recorded before Save runs, so a reference back to this object from inside its own
    // body writes only the id. After ClearObjectTable the first id is 1.
    ++m_nextId;
    m_idsByObject.emplace(object, m_nextId);
    *this << object->GetClassName() << static_cast<unsigned int>(m_nextId);
    object->Save(this);
}

Object* File::ReadObject()
{
    // A nested call from inside some Load only resolves the reference; the outermost call settles
    // the held references once the whole graph is read.
    if (m_depth > 0)
        return ReadObjectReference();
    // Only an object this very call creates may be thrown away by
    // RejectObject; one found in the table may be held elsewhere.
    m_lastCreated = nullptr;
    Object* result = ReadObjectReference();
    // Only the outermost object created by this call sits first in m_held; a result found in the
    // table creates nothing, so m_held stays empty.
    const bool created = !m_held.empty() && m_held.front().first == result;
    ReleaseHeld(result);
    m_lastCreated = created ? result : nullptr;
    return result;
}

Object* File::ReadObjectReference()
{
    unsigned char present = 0;
    if (!Read(&present, 1))
        return nullptr;
    if (present == 0)
        return nullptr;
    if (present != 1) {
        SetFailed();
        return nullptr;
    }
    std::string className;
    unsigned int id = 0;
    if (!ReadText(className))
        return nullptr;
    *this >> id;
    if (Failed())
        return nullptr;

    // A repeated id returns the object already read; no body follows it in the stream.
    auto found = m_objectsById.find(id);
    if (found != m_objectsById.end())
        return found->second;

    // Bounds the recursion through Load, since each nested body calls back into this method.
    if (m_depth >= kMaxObjectDepth) {
        SetFailed();
        return nullptr;
    }
    Object* object = CreateObject(className.c_str());
    // The id is entered before Load runs, so a reference back to this object from inside its own
    // body finds it instead of creating another.
    m_objectsById.emplace(id, object);
    if (!object) {
        // The unknown body cannot be skipped: the rest of the stream is
        // out of step.
        SetFailed();
        return nullptr;
    }
    // The file's own reference keeps the object alive while its body loads, even if a nested
    // reference to it is dropped.
    object->AddRef();
    m_held.emplace_back(object, id);
    m_loading.push_back(object);
    ++m_depth;
    object->Load(this);
    --m_depth;
    m_loading.pop_back();
    return object;
}

void File::ReleaseHeld(Object* result)
{
    if (m_held.empty())
        return;
    std::vector<std::pair<Object*, std::uint32_t>> held;
    // Swapping m_held out first leaves it empty while entries are released.
    held.swap(m_held);
    bool resultHeld = false;
    for (auto& entry : held) {
        Object* object = entry.first;
        if (object == result) {
            resultHeld = true;
        } else if (object->GetRefCount() == 1) {
            // Nobody took it (a parent written beside a lone node, a refused
            // object): a later read may still name it, so the file keeps it
            // until the file goes.
            m_kept.push_back(object);
        } else {
            object->Release();
        }
    }
    // Lowers the count directly rather than through Release, so the result is handed back with the
    // count it has without the file, possibly 0.
    if (resultHeld)
        --result->m_refCount;
}

void File::ReleaseKept()
{
    std::vector<Object*> kept;
    kept.swap(m_kept);
    for (Object* object : kept)
        object->Release();
}

bool File::IsLoading(const Object* object) const
{
    return object && std::find(m_loading.begin(), m_loading.end(), object) != m_loading.end();
}

void File::RejectObject(Object* object)
{
    SetFailed();
    // Only the object the last outermost read created, with no other holder, is deleted; any other
    // object just leaves the file failed.
    if (object != m_lastCreated || object->GetRefCount() != 0)
        return;
    // Clears every table entry for it, so a later reference to its id yields null and not the
    // deleted object.
    for (auto& byId : m_objectsById) {
        if (byId.second == object)
            byId.second = nullptr;
    }
    m_lastCreated = nullptr;
    delete object;
}

bool File::ChargeAllocation(std::uint64_t bytes)
{
    if (Failed())
        return false;
    if (!m_allowanceSet) {
        const std::uint64_t remaining = GetRemaining();
        // Caps the byte count so the multiplication cannot overflow: 1000 bytes left gives an
        // allowance of 16 MiB plus 64000 bytes.
        const std::uint64_t perByteCap = (~std::uint64_t(0) - kAllocationSlack) / kAllocationPerByte;
        m_allowance = kAllocationSlack + std::min(remaining, perByteCap) * kAllocationPerByte;
        m_allowanceSet = true;
    }
    if (bytes > m_allowance) {
        SetFailed();
        return false;
    }
    m_allowance -= bytes;
    return true;
}

bool File::ReadCount(std::uint32_t& count, std::size_t minElementBytes)
{
    unsigned int value = 0;
    *this >> value;
    count = 0;
    if (Failed())
        return false;
    if (minElementBytes == 0)
        minElementBytes = 1;
    // Each element needs at least minElementBytes: a count of 10 four-byte floats with 39 bytes
    // left fails, since 39 / 4 = 9.
    if (static_cast<std::uint64_t>(value) > GetRemaining() / minElementBytes) {
        SetFailed();
        return false;
    }
    count = value;
    return true;
}

File& File::operator<<(int value) { return WriteRaw(value); }
File& File::operator<<(unsigned int value) { return WriteRaw(value); }
File& File::operator<<(float value) { return WriteRaw(value); }
File& File::operator<<(double value) { return WriteRaw(value); }
File& File::operator<<(unsigned char value) { return WriteRaw(value); }

File& File::operator<<(bool value)
{
    unsigned char byte = value ? 1 : 0;
    return WriteRaw(byte);
}

File& File::WriteText(const char* text, std::size_t length)
{
    *this << static_cast<unsigned int>(length);
    if (length)
        Write(text, length);
    return *this;
}

File& File::operator<<(const String& text) { return WriteText(text.data(), text.size()); }
File& File::operator<<(const std::string& text) { return WriteText(text.data(), text.size()); }
File& File::operator<<(const char* text) { return WriteText(text, text ? std::strlen(text) : 0); }

File& File::operator<<(const std::vector<float>& values)
{
    *this << static_cast<unsigned int>(values.size());
    if (!values.empty())
        Write(values.data(), values.size() * sizeof(float));
    return *this;
}

File& File::operator>>(int& value) { return ReadRaw(value); }
File& File::operator>>(unsigned int& value) { return ReadRaw(value); }
File& File::operator>>(float& value) { return ReadRaw(value); }
File& File::operator>>(double& value) { return ReadRaw(value); }
File& File::operator>>(unsigned char& value) { return ReadRaw(value); }

File& File::operator>>(bool& value)
{
    unsigned char byte = 0;
    Read(&byte, 1);
    // Any nonzero byte reads as true.
    value = byte != 0;
    return *this;
}

// A length of 0 leaves the target as it was; otherwise the bytes are taken
// as zero-terminated text (an embedded zero ends it).
bool File::ReadText(std::string& text)
{
    unsigned int length = 0;
    *this >> length;
    if (Failed())
        return false;
    if (length == 0)
        return true;
    // An oversized length fails before any buffer is allocated for it.
    if (length == kInvalidLength || length > GetRemaining()) {
        SetFailed();
        return false;
    }
    std::string buffer(length, '\0');
    if (!Read(&buffer[0], length))
        return false;
    // Assigning from c_str stops at the first zero byte.
    text.assign(buffer.c_str());
    return true;
}

File& File::operator>>(std::string& text)
{
    ReadText(text);
    return *this;
}

File& File::operator>>(String& text)
{
    // A zero length keeps the old text, so start from it.
    std::string read(text.data(), text.size());
    if (ReadText(read))
        text.assign(read.data(), read.size());
    return *this;
}

File& File::operator>>(std::vector<float>& values)
{
    std::uint32_t count;
    if (!ReadCount(count, sizeof(float)))
        return *this;
    // On a short read the elements keep the zeros that Read writes.
    values.resize(count);
    if (count)
        Read(values.data(), count * sizeof(float));
    return *this;
}

} // namespace Core
