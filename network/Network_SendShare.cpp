/*
 * Lets a message in when the share holds nothing or the limit still holds.
 */
#include "network/Network_SendShare.h"

namespace Network {

bool SendShare::HasRoomFor(std::size_t bytes) const
{
    const long long held = m_bytes.load();
    return held == 0 || held + static_cast<long long>(bytes) <= m_limit;
}

} // namespace Network
