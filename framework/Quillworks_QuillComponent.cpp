/*
 * Watches one block of bytes it does not own. With copies kept, it holds a previous snapshot to
 * detect changes and a saved snapshot to go back to. Every operation does nothing on an empty
 * block, and those that need the copies do nothing without them.
 */
#include "framework/Quillworks_QuillComponent.h"

#include <cstring>

namespace Quillworks {

QuillComponent::QuillComponent(void* data, std::uint32_t size, bool keepCopies, std::uint32_t value)
    : m_data(data), m_size(data ? size : 0), m_index(0), m_keepCopies(keepCopies), m_value(value)
{
    if (!m_keepCopies)
        return;
    const std::uint8_t* live = static_cast<const std::uint8_t*>(m_data);
    m_previous.assign(live, live + m_size);
    m_saved = m_previous;
}

bool QuillComponent::HasChanged() const
{
    return m_keepCopies && m_size > 0 && std::memcmp(m_data, m_previous.data(), m_size) != 0;
}

void QuillComponent::CopyTo(void* buffer) const
{
    if (buffer && m_size > 0)
        std::memcpy(buffer, m_data, m_size);
}

void QuillComponent::SetFrom(const void* buffer)
{
    if (!buffer || m_size == 0)
        return;
    std::memcpy(m_data, buffer, m_size);
    if (m_keepCopies)
        std::memcpy(m_previous.data(), m_data, m_size);
}

void QuillComponent::Commit()
{
    if (!m_keepCopies || m_size == 0)
        return;
    std::memcpy(m_previous.data(), m_data, m_size);
    std::memcpy(m_saved.data(), m_data, m_size);
}

void QuillComponent::Revert()
{
    if (!m_keepCopies || m_size == 0)
        return;
    // Revert keeps the current bytes in the saved copy first, so a later Restore can bring them
    // back.
    std::memcpy(m_saved.data(), m_data, m_size);
    std::memcpy(m_data, m_previous.data(), m_size);
}

void QuillComponent::Restore()
{
    if (m_keepCopies && m_size > 0)
        std::memcpy(m_data, m_saved.data(), m_size);
}

} // namespace Quillworks
