/*
 * Implements QuillPlayer. Ids come from a counter shared by all players, which AssignNewID
 * advances and ResetIDCounter sets back to zero. WriteRecord and ReadRecord convert id, host flag,
 * raw socket address and name to and from NetworkProtocol's player record. The input getters
 * choose between the game's own devices and the network devices that CreateNetworkDevices makes.
 */
#include "netlayer/NetLayer_QuillPlayer.h"

#include "framework/Quillworks_Game.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "netlayer/NetLayer_NetworkProtocol.h"

#include <cstring>

namespace Quillworks {

namespace {
// Holds the last id handed out; after a reset, the first AssignNewID yields 1.
std::uint32_t g_playerIdCounter = 0;
} // namespace

QuillPlayer::QuillPlayer() : m_id(0), m_local(false), m_host(false), m_worldReceived(false), m_pingTime(0.0) {}

QuillPlayer::QuillPlayer(const Core::String& name, bool local, bool host, const NetworkAddress& address)
    : m_name(name), m_id(0), m_local(local), m_host(host), m_address(address), m_worldReceived(false),
      m_pingTime(0.0)
{
}

QuillPlayer::~QuillPlayer() {}

void QuillPlayer::PushToScript(lua_State* state) { PushUserdata(state, this, "QuillPlayer"); }

void QuillPlayer::AssignNewID() { m_id = ++g_playerIdCounter; }

void QuillPlayer::ResetIDCounter() { g_playerIdCounter = 0; }

std::size_t QuillPlayer::GetRecordSize() const
{
    // Counts the name's bytes up to its first zero byte and adds the fixed part of the record. For
    // example, the name "Ann" gives 3 plus kPlayerRecordFixedSize.
    return std::strlen(m_name.c_str()) + NetworkProtocol::kPlayerRecordFixedSize;
}

void QuillPlayer::WriteRecord(std::vector<std::uint8_t>& out) const
{
    NetPlayerRecord record;
    record.id = m_id;
    record.host = m_host;
    // Copies the system address raw, byte for byte, so the record carries port and address in this
    // machine's sockaddr_in layout.
    std::memcpy(record.address.bytes, &m_address.GetSockAddr(), sizeof record.address.bytes);
    record.name = m_name;
    NetworkProtocol::EncodePlayerRecord(record, out);
}

bool QuillPlayer::ReadRecord(const void* data, std::size_t length)
{
    NetworkPayloadReader reader(data, length);
    NetPlayerRecord record;
    // Fails both on a malformed record and on one with bytes left over. Fields are assigned only
    // after both checks, so a failed read leaves the player unchanged.
    if (!NetworkProtocol::DecodePlayerRecord(reader, record) || reader.Remaining() != 0)
        return false;
    m_id = record.id;
    m_host = record.host;
    sockaddr_in address;
    // The NetworkAddress constructor keeps only the port and address from these bytes and resets
    // the family to IPv4.
    std::memcpy(&address, record.address.bytes, sizeof address);
    m_address = NetworkAddress(address);
    m_address.UpdateText();
    m_name = record.name;
    return true;
}

Input::Keyboard* QuillPlayer::GetKeyboard() const
{
    // Only a player who is both local and host reads the game's devices, falling back to the Input
    // module's devices when no Game instance exists. Every other player gets whatever
    // CreateNetworkDevices stored, which may be null.
    if (m_local && m_host) {
        Game* game = Game::GetInstance();
        return game ? game->GetKeyboard().Get() : Input::GetKeyboard();
    }
    return m_networkKeyboard.Get();
}

Input::Mouse* QuillPlayer::GetMouse() const
{
    if (m_local && m_host) {
        Game* game = Game::GetInstance();
        return game ? game->GetMouse().Get() : Input::GetMouse();
    }
    return m_networkMouse.Get();
}

void QuillPlayer::CreateNetworkDevices()
{
    m_networkKeyboard = Input::CreateNetworkKeyboard();
    m_networkMouse = Input::CreateNetworkMouse();
}

} // namespace Quillworks
