/*
 * Turns game messages into little-endian byte payloads and back. Encoders clear their output and
 * build it with NetworkPayloadWriter, and each one's field order must match its case in Decode.
 * Decode resets the message and walks the payload with one NetworkPayloadReader whose failure
 * sticks. It accepts the payload only when every read fit and no byte is left over. The bytes
 * fields point into the caller's payload rather than holding a copy.
 */
#include "netlayer/NetLayer_NetworkProtocol.h"

#include <cstring>

namespace Quillworks {

// ---- reader ----

bool NetworkPayloadReader::ReadBytes(void* destination, std::size_t count)
{
    // m_position never exceeds m_length, so this subtraction cannot wrap. Once the reader fails,
    // every later read fails and zeroes its destination, so decoders can read several fields and
    // check Failed once.
    if (m_failed || count > m_length - m_position) {
        m_failed = true;
        std::memset(destination, 0, count);
        return false;
    }
    if (count)
        std::memcpy(destination, m_data + m_position, count);
    m_position += count;
    return true;
}

bool NetworkPayloadReader::ReadU32(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        value = 0;
        return false;
    }
    // Least significant byte first: bytes 01 02 00 00 give 513.
    value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

bool NetworkPayloadReader::ReadI32(std::int32_t& value)
{
    std::uint32_t raw = 0;
    const bool ok = ReadU32(raw);
    // Keeps the bits, so 0xFFFFFFFF becomes -1, which the negative join refusal codes need.
    value = static_cast<std::int32_t>(raw);
    return ok;
}

bool NetworkPayloadReader::ReadFlag(bool& value)
{
    std::uint8_t b = 0;
    const bool ok = ReadBytes(&b, 1);
    // Any nonzero byte reads as true.
    value = b != 0;
    return ok;
}

bool NetworkPayloadReader::ReadCString(Core::String& text)
{
    text.clear();
    if (m_failed)
        return false;
    const std::uint8_t* start = m_data + m_position;
    // Searches only the bytes left, so a string without its zero fails instead of reading past the
    // payload.
    const void* end = std::memchr(start, 0, m_length - m_position);
    if (!end) {
        m_failed = true;
        return false;
    }
    const std::size_t count = static_cast<const std::uint8_t*>(end) - start;
    text.assign(reinterpret_cast<const char*>(start), count);
    // Steps past the terminator as well.
    m_position += count + 1;
    return true;
}

bool NetworkPayloadReader::Skip(std::size_t count, const std::uint8_t** where)
{
    if (m_failed || count > m_length - m_position) {
        m_failed = true;
        return false;
    }
    // where is set only when the skip succeeds.
    if (where)
        *where = m_data + m_position;
    m_position += count;
    return true;
}

// ---- writer ----

void NetworkPayloadWriter::U32(std::uint32_t value)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    // Least significant byte first, mirroring ReadU32.
    m_out.insert(m_out.end(), b, b + 4);
}

void NetworkPayloadWriter::Bytes(const void* data, std::size_t count)
{
    if (count)
        m_out.insert(m_out.end(), static_cast<const std::uint8_t*>(data),
                     static_cast<const std::uint8_t*>(data) + count);
}

void NetworkPayloadWriter::CString(const Core::String& text)
{
    // A name with a zero inside would end early on the other side.
    const std::size_t length = std::strlen(text.c_str());
    Bytes(text.c_str(), length);
    m_out.push_back(0);
}

// ---- encoders ----

void NetworkProtocol::EncodePlayerRecord(const NetPlayerRecord& record, std::vector<std::uint8_t>& out)
{
    out.clear();
    NetworkPayloadWriter w(out);
    w.U32(record.id);
    w.Flag(record.host);
    w.Bytes(record.address.bytes, sizeof record.address.bytes);
    w.CString(record.name);
}

bool NetworkProtocol::DecodePlayerRecord(NetworkPayloadReader& reader, NetPlayerRecord& record)
{
    reader.ReadU32(record.id);
    reader.ReadFlag(record.host);
    reader.ReadBytes(record.address.bytes, sizeof record.address.bytes);
    reader.ReadCString(record.name);
    // Reads keep going after a failure and leave later fields zeroed, so one check at the end
    // covers them all.
    return !reader.Failed();
}

void NetworkProtocol::EncodeAdvertisement(const NetAdvertisementRecord& record, std::vector<std::uint8_t>& out)
{
    out.clear();
    NetworkPayloadWriter w(out);
    w.Bytes(record.address.bytes, sizeof record.address.bytes);
    w.U32(record.maxPlayers);
    w.U32(record.players);
    w.Flag(record.passwordProtected);
    // The name's length including its zero: "Ab" gives 3, which is what the check in
    // DecodeAdvertisement expects.
    w.U32(static_cast<std::uint32_t>(std::strlen(record.sessionName.c_str()) + 1));
    w.CString(record.sessionName);
    w.CString(record.networkId);
}

void NetworkProtocol::EncodeJoinRequest(const Core::String& password, const NetPlayerRecord& player,
                                        std::vector<std::uint8_t>& out)
{
    // Built in its own vector because EncodePlayerRecord clears the vector it is given.
    std::vector<std::uint8_t> record;
    EncodePlayerRecord(player, record);
    out.clear();
    NetworkPayloadWriter w(out);
    w.CString(password);
    w.Bytes(record.data(), record.size());
}

void NetworkProtocol::EncodeCreateGroup(std::uint32_t owner, std::uint32_t group, const Core::String& name,
                                        const std::vector<std::uint32_t>& members, std::vector<std::uint8_t>& out)
{
    out.clear();
    NetworkPayloadWriter w(out);
    w.U32(owner);
    w.U32(group);
    w.CString(name);
    // No member count is written: the decoder takes every byte after the name as ids.
    for (std::uint32_t id : members)
        w.U32(id);
}

void NetworkProtocol::EncodeIdPair(std::uint32_t first, std::uint32_t second, std::vector<std::uint8_t>& out)
{
    out.clear();
    NetworkPayloadWriter w(out);
    w.U32(first);
    w.U32(second);
}

void NetworkProtocol::EncodeText(std::uint32_t sender, std::uint32_t group, const Core::String& text,
                                 std::vector<std::uint8_t>& out)
{
    out.clear();
    NetworkPayloadWriter w(out);
    w.U32(sender);
    w.U32(group);
    w.CString(text);
}

void NetworkProtocol::EncodeData(std::uint32_t sender, std::uint32_t group, std::int32_t dataType,
                                 std::uint32_t size, const void* data, std::vector<std::uint8_t>& out)
{
    out.clear();
    NetworkPayloadWriter w(out);
    w.U32(sender);
    w.U32(group);
    w.I32(dataType);
    // With no data the size is written as 0, so the decoder's size check still holds.
    w.U32(data ? size : 0);
    if (data)
        w.Bytes(data, size);
}

void NetworkProtocol::EncodeInputState(std::uint32_t sender, const void* records, std::size_t length,
                                       std::vector<std::uint8_t>& out)
{
    out.clear();
    NetworkPayloadWriter w(out);
    w.U32(sender);
    // No length is written, so the receiver works it out from the payload size.
    if (records)
        w.Bytes(records, length);
}

// ---- decoder ----

namespace {

bool DecodeAdvertisement(NetworkPayloadReader& r, std::size_t length, NetAdvertisementRecord& ad)
{
    // The 29 fixed bytes are all present, so the reads below can fail only on the name and the
    // network id.
    if (length < NetworkProtocol::kAdvertisementFixedSize)
        return false;
    std::uint32_t nameLength = 0;
    r.ReadBytes(ad.address.bytes, sizeof ad.address.bytes);
    r.ReadU32(ad.maxPlayers);
    r.ReadU32(ad.players);
    r.ReadFlag(ad.passwordProtected);
    r.ReadU32(nameLength);
    // The length counts the name's zero, which must be the last byte it covers.
    const std::uint8_t* name = nullptr;
    // A length of 0 is refused before name[nameLength - 1] could index before the name, and name
    // is read only after Skip succeeded.
    if (r.Failed() || nameLength == 0 || !r.Skip(nameLength, &name) || name[nameLength - 1] != 0)
        return false;
    // assign stops at the first zero, which may come before the last byte the length covers.
    ad.sessionName.assign(reinterpret_cast<const char*>(name));
    return r.ReadCString(ad.networkId);
}

} // namespace

bool NetworkProtocol::Decode(int type, const void* payload, std::size_t length, NetDecodedMessage& m)
{
    // Clearing first keeps fields left from an earlier decode out of this one.
    m = NetDecodedMessage();
    m.type = type;
    NetworkPayloadReader r(payload, length);
    switch (type) {
    case kNetAdvertisement:
        if (!DecodeAdvertisement(r, length, m.advertisement))
            return false;
        break;
    case kNetJoinRequest:
        // The password comes first, as EncodeJoinRequest writes it; if this read fails,
        // DecodePlayerRecord fails as well.
        r.ReadCString(m.text);
        if (!DecodePlayerRecord(r, m.player))
            return false;
        break;
    case kNetJoinReply:
        // Exactly four bytes, because the final check refuses anything after the code.
        r.ReadI32(m.code);
        break;
    case kNetPlayerJoined:
    case kNetPlayerLeft:
        if (!DecodePlayerRecord(r, m.player))
            return false;
        break;
    case kNetCreateGroup:
        r.ReadU32(m.sender);
        r.ReadU32(m.group);
        r.ReadCString(m.text);
        // What follows the name must be whole ids: 8 bytes give two members, 6 bytes are refused.
        if (r.Failed() || r.Remaining() % 4 != 0)
            return false;
        m.members.reserve(r.Remaining() / 4);
        // Remaining is 0 once the reader fails, so the loop cannot run on.
        while (r.Remaining() >= 4) {
            std::uint32_t id = 0;
            r.ReadU32(id);
            m.members.push_back(id);
        }
        break;
    case kNetDestroyGroup:
    case kNetDestroyObject:
        r.ReadU32(m.sender);
        r.ReadU32(m.group);
        break;
    case kNetCreateObject:
    case kNetObjectSync:
    case kNetWorldSnapshot:
        // Network files: read field by field, bounded, by their readers.
        if (length == 0)
            return false;
        // Skipping the full length cannot fail, so bytes points at the start of the payload.
        r.Skip(length, &m.bytes);
        m.size = static_cast<std::uint32_t>(length);
        break;
    case kNetText:
        r.ReadU32(m.sender);
        r.ReadU32(m.group);
        r.ReadCString(m.text);
        break;
    case kNetData:
        r.ReadU32(m.sender);
        r.ReadU32(m.group);
        r.ReadI32(m.code);
        // The header is 16 bytes, so a 20-byte payload decodes only when the size is 4.
        r.ReadU32(m.size);
        // The size must be exactly the bytes that follow.
        if (r.Failed() || m.size != r.Remaining())
            return false;
        // A size of 0 leaves bytes null.
        if (m.size)
            r.Skip(m.size, &m.bytes);
        break;
    case kNetLevelName:
        r.ReadCString(m.text);
        break;
    case kNetKeyboardState:
        r.ReadU32(m.sender);
        // After the 4-byte sender come whole 12-byte key records, 256 at most: a 40-byte payload
        // holds three.
        if (r.Failed() || r.Remaining() % kKeyRecordSize != 0 || r.Remaining() > 256 * kKeyRecordSize)
            return false;
        m.size = static_cast<std::uint32_t>(r.Remaining());
        r.Skip(m.size, &m.bytes);
        break;
    case kNetMouseState:
        r.ReadU32(m.sender);
        // Exactly one 28-byte record, so the payload is 32 bytes.
        if (r.Failed() || r.Remaining() != kMouseRecordSize)
            return false;
        m.size = static_cast<std::uint32_t>(kMouseRecordSize);
        r.Skip(m.size, &m.bytes);
        break;
    case kNetSnapshotRequest:
    case kNetPingRequest:
    case kNetPingReply:
        // These three types carry only the sender.
        r.ReadU32(m.sender);
        break;
    default:
        return false;
    }
    // Every field read, nothing left over.
    return !r.Failed() && r.Remaining() == 0;
}

} // namespace Quillworks
