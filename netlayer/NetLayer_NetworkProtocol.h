#pragma once
// The game protocol spoken between host and clients: message types 0 to 18,
// their hand-built payloads, and a checked decoder. Every decoder reads only
// inside the payload it is given and refuses a payload whose fixed fields are
// missing, whose strings run past its end, or whose lengths do not add up;
// callers act on a message only after it decoded.
#include "core/Core_String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quillworks {

enum NetMessageType {
    kNetAdvertisement = 0,
    kNetJoinRequest = 1,
    kNetJoinReply = 2,
    kNetPlayerJoined = 3,
    kNetPlayerLeft = 4,
    kNetCreateGroup = 5,
    kNetDestroyGroup = 6,
    kNetCreateObject = 7,
    kNetDestroyObject = 8,
    kNetObjectSync = 9,
    kNetText = 10,
    kNetData = 11,
    kNetLevelName = 12,
    kNetWorldSnapshot = 13,
    kNetKeyboardState = 14,
    kNetMouseState = 15,
    kNetSnapshotRequest = 16,
    kNetPingRequest = 17,
    kNetPingReply = 18,
    kNetMessageTypeCount = 19
};

// Join reply codes below 0.
enum NetJoinRefusal {
    kNetJoinSessionFull = -1,
    kNetJoinWrongPassword = -2,
    kNetJoinIdTaken = -3,
    kNetJoinRefusedByGame = -4
};

// The 16-byte IPv4 socket address as it travels: family, port and address
// in network order, eight bytes of padding.
struct NetSockAddr {
    std::uint8_t bytes[16];
};

struct NetPlayerRecord {
    std::uint32_t id = 0;
    bool host = false;
    NetSockAddr address = {};
    Core::String name;
};

struct NetAdvertisementRecord {
    NetSockAddr address = {};
    std::uint32_t maxPlayers = 0;
    std::uint32_t players = 0;
    bool passwordProtected = false;
    Core::String sessionName;
    Core::String networkId;
};

// One decoded message. Which fields are set depends on the type; `bytes`
// points into the decoded payload and lives as long as it does.
struct NetDecodedMessage {
    int type = -1;
    std::int32_t code = 0;             // 2: join reply; 11: data type
    std::uint32_t sender = 0;          // 10, 11, 14, 15, 16, 17, 18; 5, 6, 8: owner
    std::uint32_t group = 0;           // 5, 6, 10, 11; 8: object id
    Core::String text;                 // 1: password; 5: group name; 10: text; 12: level name
    NetPlayerRecord player;            // 1, 3, 4
    NetAdvertisementRecord advertisement;  // 0
    std::vector<std::uint32_t> members;    // 5
    const std::uint8_t* bytes = nullptr;   // 7, 9, 13: the file; 11: data; 14: key records; 15: mouse record
    std::uint32_t size = 0;
};

// Bounded little-endian reading of one payload.
class NetworkPayloadReader {
public:
    NetworkPayloadReader(const void* data, std::size_t length)
        : m_data(static_cast<const std::uint8_t*>(data)), m_length(data ? length : 0), m_position(0), m_failed(false)
    {
    }

    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadFlag(bool& value);
    bool ReadBytes(void* destination, std::size_t count);
    // A zero-terminated string that must end inside the payload.
    bool ReadCString(Core::String& text);
    // Points at the next `count` bytes and skips them.
    bool Skip(std::size_t count, const std::uint8_t** where = nullptr);

    std::size_t Remaining() const { return m_failed ? 0 : m_length - m_position; }
    bool Failed() const { return m_failed; }
    const std::uint8_t* Here() const { return m_data + m_position; }

private:
    const std::uint8_t* m_data;
    std::size_t m_length;
    std::size_t m_position;
    bool m_failed;
};

// Appends little-endian fields to a byte vector.
class NetworkPayloadWriter {
public:
    explicit NetworkPayloadWriter(std::vector<std::uint8_t>& out) : m_out(out) {}
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Flag(bool value) { m_out.push_back(value ? 1 : 0); }
    void Bytes(const void* data, std::size_t count);
    // The bytes and one zero.
    void CString(const Core::String& text);

private:
    std::vector<std::uint8_t>& m_out;
};

// Encoders and the decoder of the hand-built payloads. Encoders replace the
// contents of `out`.
class NetworkProtocol {
public:
    // The advertisement's fixed part: 16 + 4 + 4 + 1 + 4 bytes.
    static const std::size_t kAdvertisementFixedSize = 29;
    // Player record without its name: 4 + 1 + 16 + the name's zero.
    static const std::size_t kPlayerRecordFixedSize = 22;
    static const std::size_t kKeyRecordSize = 12;
    static const std::size_t kMouseRecordSize = 28;

    static void EncodePlayerRecord(const NetPlayerRecord& record, std::vector<std::uint8_t>& out);
    static bool DecodePlayerRecord(NetworkPayloadReader& reader, NetPlayerRecord& record);

    static void EncodeAdvertisement(const NetAdvertisementRecord& record, std::vector<std::uint8_t>& out);
    static void EncodeJoinRequest(const Core::String& password, const NetPlayerRecord& player,
                                  std::vector<std::uint8_t>& out);
    static void EncodeCreateGroup(std::uint32_t owner, std::uint32_t group, const Core::String& name,
                                  const std::vector<std::uint32_t>& members, std::vector<std::uint8_t>& out);
    // Types 6 and 8: two ids.
    static void EncodeIdPair(std::uint32_t first, std::uint32_t second, std::vector<std::uint8_t>& out);
    static void EncodeText(std::uint32_t sender, std::uint32_t group, const Core::String& text,
                           std::vector<std::uint8_t>& out);
    static void EncodeData(std::uint32_t sender, std::uint32_t group, std::int32_t dataType, std::uint32_t size,
                           const void* data, std::vector<std::uint8_t>& out);
    // Types 14 and 15: the sender's id, then the device's records.
    static void EncodeInputState(std::uint32_t sender, const void* records, std::size_t length,
                                 std::vector<std::uint8_t>& out);

    // Checks and decodes one payload of `type`. False for a type outside 0 to
    // 18 and for any payload that does not hold what its type says.
    static bool Decode(int type, const void* payload, std::size_t length, NetDecodedMessage& message);
};

} // namespace Quillworks
