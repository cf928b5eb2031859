#pragma once
#include "core/Core_Object.h"

#include <cstdint>
#include <vector>

namespace Quillworks {

// One block of an object's bytes that the network layer may watch: the
// live bytes (not owned) and, when asked for, a previous and a saved copy
// of them to tell changes and to go back.
class QuillComponent : public Core::Object {
public:
    // With `keepCopies` both copies start as the live bytes. A null block
    // is taken as an empty one.
    QuillComponent(void* data, std::uint32_t size, bool keepCopies, std::uint32_t value);

    // The block's size in bytes.
    int GetSize() const override { return static_cast<int>(m_size); }
    std::uint32_t GetByteCount() const { return m_size; }
    void* GetData() const { return m_data; }
    std::uint32_t GetIndex() const { return m_index; }
    void SetIndex(std::uint32_t index) { m_index = index; }
    bool KeepsCopies() const { return m_keepCopies; }
    std::uint32_t GetValue() const { return m_value; }

    // Copies are kept and the live bytes differ from the previous copy.
    bool HasChanged() const;
    // The live bytes into `buffer` (GetByteCount bytes; null does nothing).
    void CopyTo(void* buffer) const;
    // `buffer` into the live bytes; with copies, they become the previous copy too.
    void SetFrom(const void* buffer);
    // With copies: the live bytes become the previous and the saved copy.
    void Commit();
    // With copies: the live bytes are saved, then the previous copy is made live.
    void Revert();
    // With copies: the saved copy is made live.
    void Restore();

private:
    void* m_data;
    std::vector<std::uint8_t> m_previous;
    std::vector<std::uint8_t> m_saved;
    std::uint32_t m_size;
    std::uint32_t m_index;
    bool m_keepCopies;
    std::uint32_t m_value;
};

} // namespace Quillworks
