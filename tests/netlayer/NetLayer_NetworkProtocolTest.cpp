// The game protocol's payloads: every encoder decodes back to what it was
// given, and every damaged payload is refused without reading outside it
// (each case is copied into a buffer of exactly its size, so the sanitizer
// build catches any read past the end).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "netlayer/NetLayer_NetworkProtocol.h"

using namespace Quillworks;

namespace {

typedef std::vector<std::uint8_t> Bytes;

// Decodes from a heap copy of exactly the payload's size, so the sanitizer build flags any read
// past the end, and returns the decoder's verdict.
bool DecodeExact(int type, const Bytes& payload, NetDecodedMessage& m)
{
    // A heap block of exactly the payload's size.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[payload.size() ? payload.size() : 1]);
    if (!payload.empty())
        std::memcpy(copy.get(), payload.data(), payload.size());
    const bool ok = NetworkProtocol::Decode(type, copy.get(), payload.size(), m);
    // Decoded pointers must not outlive the copy.
    m.bytes = nullptr;
    return ok;
}

// Appends v least significant byte first, the order the decoder reads. For example, 6 becomes 06
// 00 00 00.
void U32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Appends the characters of s and then a zero byte, unless terminate is false. The unterminated
// form builds the "not ended" cases.
void Str(Bytes& b, const char* s, bool terminate = true)
{
    for (const char* c = s; *c; ++c)
        b.push_back(static_cast<std::uint8_t>(*c));
    if (terminate)
        b.push_back(0);
}

NetSockAddr Loopback(std::uint16_t port)
{
    NetSockAddr a = {};
    a.bytes[0] = 2;
    a.bytes[2] = static_cast<std::uint8_t>(port >> 8);
    a.bytes[3] = static_cast<std::uint8_t>(port);
    a.bytes[4] = 127;
    a.bytes[7] = 1;
    return a;
}

// Lays an advertisement out field by field, so its name length can disagree with its name. The 16
// address bytes, two counts, the password byte and the length make a 29-byte fixed part, followed
// by the name and the id.
Bytes Advertisement(std::uint32_t nameLength, const char* name, const char* id, bool terminateId = true)
{
    Bytes b;
    const NetSockAddr a = Loopback(4000);
    for (std::uint8_t byte : a.bytes)
        b.push_back(byte);
    U32(b, 4);
    U32(b, 1);
    b.push_back(1);
    // A length of 2 for "a" plus its terminator is the value the "network id not ended" case keeps
    // valid; the damaged cases pass 0, 1 for "ab", 64 and 0xFFFFFFF0.
    U32(b, nameLength);
    Str(b, name);
    Str(b, id, terminateId);
    return b;
}

} // namespace

TEST(NetworkProtocol, EveryEncoderDecodesToWhatItWasGiven)
{
    NetPlayerRecord player;
    player.id = 7;
    player.host = true;
    player.address = Loopback(5123);
    player.name = "Ana";

    Bytes b;
    NetDecodedMessage m;

    NetAdvertisementRecord ad;
    ad.address = Loopback(4000);
    ad.maxPlayers = 4;
    ad.players = 2;
    ad.passwordProtected = true;
    ad.sessionName = "arena";
    ad.networkId = "KELMIR";
    NetworkProtocol::EncodeAdvertisement(ad, b);
    // 42 bytes: the 29-byte fixed part, then "arena" and "KELMIR", each followed by its
    // terminator.
    EXPECT_EQ(31u + 5 + 6, b.size());
    ASSERT_TRUE(DecodeExact(kNetAdvertisement, b, m));
    EXPECT_EQ(0, std::memcmp(ad.address.bytes, m.advertisement.address.bytes, 16));
    EXPECT_EQ(4u, m.advertisement.maxPlayers);
    EXPECT_EQ(2u, m.advertisement.players);
    EXPECT_TRUE(m.advertisement.passwordProtected);
    EXPECT_EQ("arena", std::string(m.advertisement.sessionName.c_str()));
    EXPECT_EQ("KELMIR", std::string(m.advertisement.networkId.c_str()));

    // Each encoder replaces the contents of b rather than appending to them, as the size checks
    // after reuse show.
    NetworkProtocol::EncodeJoinRequest("secret", player, b);
    // 32 bytes: "secret" and its terminator (7), then the player record of Ana.
    EXPECT_EQ(7u + 3 + 22, b.size());
    ASSERT_TRUE(DecodeExact(kNetJoinRequest, b, m));
    EXPECT_EQ("secret", std::string(m.text.c_str()));
    EXPECT_EQ(7u, m.player.id);
    EXPECT_TRUE(m.player.host);
    EXPECT_EQ(0, std::memcmp(player.address.bytes, m.player.address.bytes, 16));
    EXPECT_EQ("Ana", std::string(m.player.name.c_str()));

    NetworkProtocol::EncodePlayerRecord(player, b);
    // A bare player record is also the whole payload of the player-left type.
    ASSERT_TRUE(DecodeExact(kNetPlayerLeft, b, m));
    EXPECT_EQ("Ana", std::string(m.player.name.c_str()));

    // Sender 2, group 9 and the name "team", then the member ids, which come back in their order.
    NetworkProtocol::EncodeCreateGroup(2, 9, "team", {2, 3, 5}, b);
    ASSERT_TRUE(DecodeExact(kNetCreateGroup, b, m));
    EXPECT_EQ(2u, m.sender);
    EXPECT_EQ(9u, m.group);
    EXPECT_EQ("team", std::string(m.text.c_str()));
    EXPECT_EQ((std::vector<std::uint32_t>{2, 3, 5}), m.members);

    NetworkProtocol::EncodeIdPair(3, 41, b);
    // The two ids land in sender and group, even for the destroy-object type.
    ASSERT_TRUE(DecodeExact(kNetDestroyObject, b, m));
    EXPECT_EQ(3u, m.sender);
    EXPECT_EQ(41u, m.group);

    NetworkProtocol::EncodeText(3, 1, "hello", b);
    // Sender and group take 8 bytes, then "hello" and its terminator take 6.
    EXPECT_EQ(8u + 6, b.size());
    ASSERT_TRUE(DecodeExact(kNetText, b, m));
    EXPECT_EQ(3u, m.sender);
    EXPECT_EQ(1u, m.group);
    EXPECT_EQ("hello", std::string(m.text.c_str()));

    const char data[] = {1, 2, 3};
    NetworkProtocol::EncodeData(3, 1, -5, 3, data, b);
    // Sender, group, code and size take 16 bytes, then the 3 data bytes. The second encoding shows
    // that a size of 0 with a null pointer is also valid.
    EXPECT_EQ(16u + 3, b.size());
    ASSERT_TRUE(DecodeExact(kNetData, b, m));
    EXPECT_EQ(-5, m.code);
    EXPECT_EQ(3u, m.size);
    NetworkProtocol::EncodeData(3, 1, 2, 0, nullptr, b);
    ASSERT_TRUE(DecodeExact(kNetData, b, m));
    EXPECT_EQ(0u, m.size);

    const std::uint8_t keys[24] = {1};
    // Input state is the sender followed by the given bytes. The mouse form passes here with 28
    // bytes and, per the damaged cases, only with exactly 28.
    NetworkProtocol::EncodeInputState(4, keys, sizeof keys, b);
    ASSERT_TRUE(DecodeExact(kNetKeyboardState, b, m));
    EXPECT_EQ(4u, m.sender);
    EXPECT_EQ(24u, m.size);
    const std::uint8_t mouse[28] = {};
    NetworkProtocol::EncodeInputState(4, mouse, sizeof mouse, b);
    ASSERT_TRUE(DecodeExact(kNetMouseState, b, m));

    b.clear();
    // A join reply is one 32-bit code: -2 travels as 0xFFFFFFFE and decodes back as a signed
    // value.
    U32(b, static_cast<std::uint32_t>(-2));
    ASSERT_TRUE(DecodeExact(kNetJoinReply, b, m));
    EXPECT_EQ(-2, m.code);
    b.clear();
    Str(b, "level2");
    ASSERT_TRUE(DecodeExact(kNetLevelName, b, m));
    EXPECT_EQ("level2", std::string(m.text.c_str()));
    // Each of these three types carries only a 4-byte id, which is read into sender.
    for (int type : {16, 17, 18}) {
        b.clear();
        U32(b, 6);
        ASSERT_TRUE(DecodeExact(type, b, m)) << type;
        EXPECT_EQ(6u, m.sender);
    }
    // Only acceptance is checked for these types; their decoded fields are not.
    b.assign(12, 0);
    for (int type : {7, 9, 13})
        EXPECT_TRUE(DecodeExact(type, b, m)) << type;
}

TEST(NetworkProtocol, DamagedPayloadsAreRefused)
{
    NetPlayerRecord player;
    player.id = 0;
    player.address = Loopback(5123);
    player.name = "Bo";
    Bytes record;
    NetworkProtocol::EncodePlayerRecord(player, record);
    Bytes goodJoin;
    NetworkProtocol::EncodeJoinRequest("pw", player, goodJoin);

    struct Case {
        const char* what;
        int type;
        Bytes payload;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, int type, const Bytes& payload) { cases.push_back({what, type, payload}); };
    // cut drops the last n bytes and withTail appends n zero bytes. Both work on copies, so the
    // original payloads stay whole for the other cases.
    auto cut = [](Bytes b, std::size_t n) {
        b.resize(b.size() - n);
        return b;
    };
    auto withTail = [](Bytes b, std::size_t n) {
        b.insert(b.end(), n, 0);
        return b;
    };

    // Types 16 to 18 decode in the test above, but 19, negative types and far-off types are
    // refused whatever their payload.
    add("type below 0", -1, Bytes(4, 0));
    add("type 19", 19, Bytes(4, 0));
    add("type far out", 100000, Bytes(4, 0));
    add("empty payload of a fixed type", kNetPingReply, Bytes());

    // One byte short of the 29-byte fixed part.
    add("advertisement shorter than its fixed part", kNetAdvertisement, Bytes(28, 0));
    // 0xFFFFFFF0 added to an offset would wrap around, so the name length must be checked against
    // the bytes actually left.
    add("advertisement name length that wraps", kNetAdvertisement, Advertisement(0xFFFFFFF0u, "a", "id"));
    add("advertisement name length past the end", kNetAdvertisement, Advertisement(64, "a", "id"));
    add("advertisement name length 0", kNetAdvertisement, Advertisement(0, "a", "id"));
    add("advertisement name not ended inside its length", kNetAdvertisement, Advertisement(1, "ab", "id"));
    add("advertisement network id not ended", kNetAdvertisement, Advertisement(2, "a", "id", false));

    {
        Bytes b;
        Str(b, "no end", false);
        add("join request password not ended", kNetJoinRequest, b);
    }
    add("join request without a record", kNetJoinRequest, Bytes{'p', 'w', 0});
    // The record for Bo fills 24 of the 27 bytes. Dropping 10 bytes leaves the record incomplete
    // after "pw".
    add("join request record cut in the address", kNetJoinRequest, cut(goodJoin, 10));
    add("join request name not ended", kNetJoinRequest, cut(goodJoin, 1));
    // One byte past the name is refused, so a join request must end exactly at the name's
    // terminator.
    add("join request with bytes after the name", kNetJoinRequest, withTail(goodJoin, 1));
    add("player record cut", kNetPlayerJoined, cut(record, 4));
    // Twenty-one bytes of 1 contain no zero byte, so the name can never end.
    add("player record of 21 bytes", kNetPlayerLeft, Bytes(21, 1));

    // A join reply must be exactly 4 bytes; 3 and 5 both fail.
    add("join reply of 3 bytes", kNetJoinReply, Bytes(3, 0));
    add("join reply of 5 bytes", kNetJoinReply, Bytes(5, 0));

    {
        Bytes b;
        U32(b, 2);
        U32(b, 9);
        Str(b, "team");
        U32(b, 3);
        // Cutting one byte leaves 3 bytes of the last member id, and member ids must fill the rest
        // of the payload in whole 4-byte steps.
        add("create group with a partial member id", kNetCreateGroup, cut(b, 1));
        Bytes c;
        U32(c, 2);
        U32(c, 9);
        Str(c, "team", false);
        add("create group name not ended", kNetCreateGroup, c);
    }
    add("destroy group of 7 bytes", kNetDestroyGroup, Bytes(7, 0));
    add("destroy object of 7 bytes", kNetDestroyObject, Bytes(7, 0));
    // The id pair must be exactly 8 bytes; 7 and 9 both fail.
    add("destroy object of 9 bytes", kNetDestroyObject, Bytes(9, 0));

    // These types carry a network file, and an empty payload is not one.
    for (int type : {kNetCreateObject, kNetObjectSync, kNetWorldSnapshot})
        add("empty network file", type, Bytes());

    {
        Bytes b;
        U32(b, 3);
        U32(b, 1);
        Str(b, "hi", false);
        add("text not ended", kNetText, b);
        // Six bytes cannot hold both the sender and the group.
        add("text without its group", kNetText, Bytes(6, 0));
    }
    {
        // Builds a 16-byte header that declares `size`, followed by `carried` bytes of 7. The
        // declared size must equal the bytes carried, so 5 and 3 against 4 both fail, and
        // 0xFFFFFFFF must not overflow any sum.
        auto data = [](std::uint32_t size, std::size_t carried) {
            Bytes b;
            U32(b, 3);
            U32(b, 1);
            U32(b, 0);
            U32(b, size);
            b.insert(b.end(), carried, 7);
            return b;
        };
        add("data size larger than the bytes", kNetData, data(5, 4));
        add("data size smaller than the bytes", kNetData, data(3, 4));
        add("data size near 2^32", kNetData, data(0xFFFFFFFFu, 4));
        // One byte short of the 16-byte header.
        add("data header cut", kNetData, Bytes(15, 0));
    }
    add("level name not ended", kNetLevelName, Bytes{'l', 'v'});
    add("level name empty payload", kNetLevelName, Bytes());
    // After the 4-byte sender, key records come in 12-byte units, so 13 bytes leave a partial
    // record; 257 records exceed what the decoder allows.
    add("keys: a partial record", kNetKeyboardState, Bytes(4 + 13, 0));
    add("keys: more records than keys", kNetKeyboardState, Bytes(4 + 257 * 12, 0));
    add("keys: no sender", kNetKeyboardState, Bytes(3, 0));
    // The mouse payload is the sender followed by exactly 28 bytes, so 27 and 29 both fail.
    add("mouse record short", kNetMouseState, Bytes(4 + 27, 0));
    add("mouse record long", kNetMouseState, Bytes(4 + 29, 0));
    for (int type : {kNetSnapshotRequest, kNetPingRequest, kNetPingReply}) {
        add("id of 3 bytes", type, Bytes(3, 0));
        add("id of 5 bytes", type, Bytes(5, 0));
    }

    for (const Case& c : cases) {
        NetDecodedMessage m;
        EXPECT_FALSE(DecodeExact(c.type, c.payload, m)) << c.what << " (type " << c.type << ")";
    }
}

TEST(NetworkProtocol, EmptyKeyListAndNullPayloadAreHandled)
{
    // A key message with no records is valid (all keys up); a null payload
    // with a length is read as empty.
    NetDecodedMessage m;
    Bytes b;
    U32(b, 9);
    // The sender 9 with no records decodes, with a size of 0.
    EXPECT_TRUE(DecodeExact(kNetKeyboardState, b, m));
    EXPECT_EQ(0u, m.size);
    EXPECT_FALSE(NetworkProtocol::Decode(kNetPingReply, nullptr, 4, m));
}
