// Bytes of a stream as a peer might send them: the first byte chooses the
// largest message and how the rest is cut into reads. Read piecewise, the
// messages must be the ones read in one go, each a whole, bounded frame.

#include "fuzz/Fuzz_Support.h"
#include "network/Network_NetworkEvent.h"
#include "network/Network_StreamReceiveBuffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each buffer came from a receive buffer and goes back through NetworkEvent::FreeMessageBuffer;
// the vector is emptied so no pointer stays behind.
void FreeAll(std::vector<std::uint8_t*>& messages)
{
    for (std::uint8_t* m : messages)
        NetworkEvent::FreeMessageBuffer(m);
    messages.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Bytes bytes(data, size);
    // Bit 0 picks the length limit (64 or 4096) and the other seven bits the read size, 1 to 128.
    // For example, 0x05 gives a limit of 64 and reads of 3 bytes.
    const std::uint8_t choice = bytes.Byte();
    const int maxLength = (choice & 1) ? 64 : 4096;
    const std::size_t step = 1 + (choice >> 1);
    const std::uint8_t* rest = bytes.Rest();
    const std::size_t length = bytes.RestSize();

    StreamReceiveBuffer whole(maxLength);
    std::vector<std::uint8_t*> expected;
    const StreamReceiveBuffer::Status wholeStatus = whole.Append(rest, length, expected);

    StreamReceiveBuffer pieces(maxLength);
    std::vector<std::uint8_t*> got;
    StreamReceiveBuffer::Status status = StreamReceiveBuffer::kOpen;
    for (std::size_t at = 0; at < length && status == StreamReceiveBuffer::kOpen; at += step) {
        // The last read takes whatever is left, so the pieces cover exactly the bytes of the
        // single Append.
        const std::size_t n = at + step <= length ? step : length - at;
        status = pieces.Append(rest + at, n, got);
        // Between reads, the bytes held back may exceed one message limit by at most the size of
        // one read.
        if (pieces.GetPendingBytes() > static_cast<std::size_t>(maxLength) + step)
            std::abort();
    }

    // The piecewise and whole reads must agree on the final status, the message count and the
    // bytes left pending.
    if (status != wholeStatus || got.size() != expected.size() ||
        pieces.GetPendingBytes() != whole.GetPendingBytes())
        std::abort();
    // Messages lie back to back from the start of the stream, so offset walks the input to where
    // message i begins.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::int32_t total = NetworkEvent::ReadHeaderLength(got[i]);
        // The header's length includes the header itself, so it lies between the header size and
        // the limit and must fit in the input.
        if (total < Network::kMessageHeaderSize || total > maxLength || offset + static_cast<std::size_t>(total) > length)
            std::abort();
        if (std::memcmp(got[i], expected[i], static_cast<std::size_t>(total)) != 0 ||
            std::memcmp(got[i], rest + offset, static_cast<std::size_t>(total)) != 0)
            std::abort();
        // SetMessage must split the same buffer: the payload starts right after the header and
        // fills the rest of the length.
        NetworkEvent e;
        e.SetMessage(got[i]);
        if (e.payloadLength != total - Network::kMessageHeaderSize || e.payload != got[i] + Network::kMessageHeaderSize)
            std::abort();
        offset += static_cast<std::size_t>(total);
    }
    FreeAll(got);
    FreeAll(expected);
    return 0;
}
