#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Physics2D {

// Little helpers for the physics records: every value goes through the
// file's raw Write and Read, four bytes per number, one byte per flag.
namespace Stream {

inline void WriteFloat(Core::File* f, float v) { f->Write(&v, 4); }
inline void WriteInt(Core::File* f, int32_t v) { f->Write(&v, 4); }
inline void WriteUInt(Core::File* f, uint32_t v) { f->Write(&v, 4); }
inline void WriteBool(Core::File* f, bool v) {
    uint8_t b = v ? 1 : 0;
    f->Write(&b, 1);
}
inline void WriteVector(Core::File* f, const Math::Vector2D& v) {
    WriteFloat(f, v.x);
    WriteFloat(f, v.y);
}

// One four-byte number, read raw.
template <class T>
T ReadWord(Core::File* f) {
    static_assert(sizeof(T) == 4, "a record word is four bytes");
    T v = 0;
    f->Read(&v, 4);
    return v;
}
inline float ReadFloat(Core::File* f) { return ReadWord<float>(f); }
inline int32_t ReadInt(Core::File* f) { return ReadWord<int32_t>(f); }
inline uint32_t ReadUInt(Core::File* f) { return ReadWord<uint32_t>(f); }
inline bool ReadBool(Core::File* f) {
    uint8_t b = 0;
    f->Read(&b, 1);
    return b != 0;
}
inline void ReadVector(Core::File* f, Math::Vector2D& v) {
    v.x = ReadFloat(f);
    v.y = ReadFloat(f);
}

inline void WriteMatrix(Core::File* f, const Math::Matrix3& m) { m.Save(f); }
inline void ReadMatrix(Core::File* f, Math::Matrix3& m) { m.Load(f); }

inline void WriteFloats(Core::File* f, const std::vector<float>& v) {
    WriteUInt(f, static_cast<uint32_t>(v.size()));
    for (float x : v) WriteFloat(f, x);
}

// Reads a float vector; a count the file cannot hold fails the file, and a
// vector longer than maxCount is read past and refused (false, left empty).
inline bool ReadFloats(Core::File* f, std::vector<float>& v, uint32_t maxCount) {
    uint32_t n = 0;
    v.clear();
    if (!f->ReadCount(n, 4)) return false;
    v.resize(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = ReadFloat(f);
    if (n > maxCount || f->Failed()) {
        v.clear();
        return false;
    }
    return true;
}

// A last-in-first-out stack of free indices (top is back()), written from
// the top down.
inline void WriteFreeStack(Core::File* f, const std::vector<int32_t>& stack) {
    WriteInt(f, static_cast<int32_t>(stack.size()));
    for (size_t i = stack.size(); i-- > 0;) WriteInt(f, stack[i]);
}

// Reads what WriteFreeStack wrote, top first; false when the count cannot
// be right for what the file holds.
inline bool ReadFreeStack(Core::File* f, std::vector<int32_t>& topFirst) {
    uint32_t n = 0;
    topFirst.clear();
    if (!f->ReadCount(n, 4)) return false;
    topFirst.resize(n);
    for (int32_t& v : topFirst) v = ReadInt(f);
    return true;
}

// Rebuilds the stack in its saved order, keeping only indices that name an
// empty place (isFree) and are not already on it, so that a later reuse
// cannot overwrite a live entry.
template <class IsFree>
void RestoreFreeStack(const std::vector<int32_t>& topFirst, std::vector<int32_t>& stack, IsFree isFree) {
    stack.clear();
    for (size_t i = topFirst.size(); i-- > 0;) {
        const int32_t v = topFirst[i];
        if (isFree(v) && std::find(stack.begin(), stack.end(), v) == stack.end()) stack.push_back(v);
    }
}

} // namespace Stream
} // namespace Physics2D
