/*
 * Builds a session advertisement from a decoded record and turns its 16 wire bytes into a
 * NetworkAddress.
 */
#include "netlayer/NetLayer_QuillBroadcast.h"

#include "netlayer/NetLayer_NetworkProtocol.h"

#include <cstring>

namespace Quillworks {

// The age starts at 0, as if the advertisement had just been heard.
QuillBroadcast::QuillBroadcast() : m_maxPlayers(0), m_players(0), m_age(0.0f), m_passwordProtected(false) {}

QuillBroadcast::QuillBroadcast(const NetAdvertisementRecord& record)
    : m_hostName(record.sessionName), m_networkId(record.networkId), m_maxPlayers(record.maxPlayers),
      m_players(record.players), m_age(0.0f), m_passwordProtected(record.passwordProtected)
{
    sockaddr_in address;
    // The wire bytes are already laid out as a socket address, so they are copied whole.
    std::memcpy(&address, record.address.bytes, sizeof address);
    m_hostAddress = NetworkAddress(address);
    m_hostAddress.UpdateText();
}

QuillBroadcast::~QuillBroadcast() {}

} // namespace Quillworks
