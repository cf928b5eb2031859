/*
 * Tests StreamReceiveBuffer, which cuts a byte stream into whole messages. Each message starts
 * with an 8-byte header, written by NetworkEvent::WriteHeader, that holds a type and a total
 * length including the header. Append takes any piece of the stream, pushes one buffer per
 * completed message into the output vector, and returns kOpen, or kMalformed when a header's
 * length is out of range. Take turns those buffers back into types and payloads and frees them.
 * The tests cover every split point, byte-by-byte input, bad lengths and how much is held while a
 * message is still incomplete.
 */
#include "network/Network_NetworkEvent.h"
#include "network/Network_StreamReceiveBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The total written into the header counts the header too: payload "abc" gives 8 + 3 = 11.
std::vector<std::uint8_t> Frame(int type, const std::string& payload)
{
    std::vector<std::uint8_t> bytes(8 + payload.size());
    NetworkEvent::WriteHeader(bytes.data(), type, static_cast<std::int32_t>(bytes.size()));
    std::memcpy(bytes.data() + 8, payload.data(), payload.size());
    return bytes;
}

// Writes a header alone, with any total including invalid ones, so a test can forge a bad frame.
std::vector<std::uint8_t> Header(std::int32_t type, std::int32_t total)
{
    std::vector<std::uint8_t> bytes(8);
    NetworkEvent::WriteHeader(bytes.data(), type, total);
    return bytes;
}

struct Cut {
    std::vector<int> types;
    std::vector<std::string> payloads;
};

// SetMessage reads the raw buffer's header into messageType and payload. The payload is copied out
// before FreeMessage releases the buffer, and out is then cleared so no freed pointer stays in it.
Cut Take(std::vector<std::uint8_t*>& out)
{
    Cut c;
    for (std::uint8_t* m : out) {
        NetworkEvent e;
        e.SetMessage(m);
        c.types.push_back(e.messageType);
        c.payloads.emplace_back(reinterpret_cast<const char*>(e.payload), static_cast<std::size_t>(e.payloadLength));
        e.FreeMessage();
    }
    out.clear();
    return c;
}

TEST(StreamReceiveBuffer, ReassemblesAtEverySplitPoint)
{
    // Three messages back to back, one without payload, fed in two pieces
    // split at every byte boundary, then in three pieces.
    std::vector<std::uint8_t> stream;
    for (auto f : {Frame(3, "join reply"), Frame(12, ""), Frame(9, std::string(300, 'x'))})
        stream.insert(stream.end(), f.begin(), f.end());
    // split runs up to and including the stream size, so empty first and last pieces are covered.
    // second either equals split, which leaves the middle piece empty, or lies halfway to the end.
    // For the 334-byte stream (18 + 8 + 308), split 100 gives second 217.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        for (std::size_t second : {split, (split + stream.size()) / 2}) {
            SCOPED_TRACE(testing::Message() << "split " << split << ", " << second);
            StreamReceiveBuffer buffer;
            std::vector<std::uint8_t*> out;
            ASSERT_EQ(buffer.Append(stream.data(), split, out), StreamReceiveBuffer::kOpen);
            ASSERT_EQ(buffer.Append(stream.data() + split, second - split, out), StreamReceiveBuffer::kOpen);
            ASSERT_EQ(buffer.Append(stream.data() + second, stream.size() - second, out), StreamReceiveBuffer::kOpen);
            Cut c = Take(out);
            EXPECT_EQ(c.types, (std::vector<int>{3, 12, 9}));
            ASSERT_EQ(c.payloads.size(), 3u);
            EXPECT_EQ(c.payloads[0], "join reply");
            EXPECT_EQ(c.payloads[1], "");
            EXPECT_EQ(c.payloads[2], std::string(300, 'x'));
            // Once the last byte of the last message has been consumed, no partial message
            // remains.
            EXPECT_FALSE(buffer.IsInsideMessage());
        }
    }
}

TEST(StreamReceiveBuffer, ByteByByteDeliversOnlyWhenComplete)
{
    const auto frame = Frame(5, "abc");
    StreamReceiveBuffer buffer;
    std::vector<std::uint8_t*> out;
    // Feeds every byte but the last; each byte alone must leave out empty.
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        ASSERT_EQ(buffer.Append(&frame[i], 1, out), StreamReceiveBuffer::kOpen);
        EXPECT_TRUE(out.empty()) << "after byte " << i;
        EXPECT_TRUE(buffer.IsInsideMessage());
    }
    buffer.Append(&frame.back(), 1, out);
    EXPECT_EQ(Take(out).payloads, (std::vector<std::string>{"abc"}));
}

TEST(StreamReceiveBuffer, RefusesBadLengths)
{
    struct Case {
        const char* what;
        std::int32_t total;
    };
    const Case cases[] = {
        {"zero", 0}, {"below the header", 7}, {"negative", -8}, {"most negative", INT32_MIN},
        {"above the maximum", 1025}, {"huge", INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A maximum of 1024 bytes per message, header included. Totals below the 8-byte header or
        // above 1024 are refused: 7 is too short and 1025 too long.
        StreamReceiveBuffer buffer(1024);
        std::vector<std::uint8_t*> out;
        // An honest message first: it is still delivered.
        auto bytes = Frame(1, "ok");
        auto bad = Header(2, c.total);
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        bytes.insert(bytes.end(), 32, 0xAB);
        // The whole input is refused, yet the complete message ahead of the bad header is still
        // handed out, and no bytes are kept afterwards.
        EXPECT_EQ(buffer.Append(bytes.data(), bytes.size(), out), StreamReceiveBuffer::kMalformed);
        EXPECT_EQ(Take(out).payloads, (std::vector<std::string>{"ok"}));
        EXPECT_EQ(buffer.GetPendingBytes(), 0u);
    }
    // The maximum itself is accepted.
    StreamReceiveBuffer buffer(1024);
    std::vector<std::uint8_t*> out;
    // 8 + 1016 = 1024, exactly the maximum.
    auto frame = Frame(4, std::string(1016, 'm'));
    EXPECT_EQ(buffer.Append(frame.data(), frame.size(), out), StreamReceiveBuffer::kOpen);
    EXPECT_EQ(Take(out).payloads.size(), 1u);
}

TEST(StreamReceiveBuffer, HoldsNoMoreThanOneMessageWhileWaiting)
{
    // A peer announcing a large message cannot make the buffer grow beyond
    // what it has actually sent.
    StreamReceiveBuffer buffer(1 << 20);
    std::vector<std::uint8_t*> out;
    auto header = Header(9, 1 << 20);
    buffer.Append(header.data(), header.size(), out);
    EXPECT_EQ(buffer.GetPendingBytes(), 8u);
    EXPECT_TRUE(out.empty());
}

} // namespace
