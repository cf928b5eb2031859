// Game protocol messages as a peer sends them. Byte 0 is the message type
// (taken as a signed byte, so types outside 0 to 18 come too), the rest the
// payload. Whatever decodes is used as the network layer uses it: player
// records read into a player, object payloads read as a network file up to
// a creation record loaded into a game object.

#include "framework/Quillworks_GameObject.h"
#include "fuzz/Fuzz_Support.h"
#include "netlayer/NetLayer_NetworkFile.h"
#include "netlayer/NetLayer_NetworkProtocol.h"
#include "netlayer/NetLayer_QuillBroadcast.h"
#include "netlayer/NetLayer_QuillPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int type = static_cast<std::int8_t>(data[0]);
    const std::uint8_t* payload = data + 1;
    const std::size_t length = size - 1;
    Quillworks::NetDecodedMessage m;
    if (!Quillworks::NetworkProtocol::Decode(type, payload, length, m))
        return 0;
    switch (type) {
    case Quillworks::kNetAdvertisement: {
        Quillworks::QuillBroadcast heard(m.advertisement);
        heard.GetHostAddress().ToString();
        break;
    }
    case Quillworks::kNetPlayerJoined:
    case Quillworks::kNetPlayerLeft: {
        Core::Pointer<Quillworks::QuillPlayer> player(new Quillworks::QuillPlayer());
        player->ReadRecord(payload, length);
        break;
    }
    case Quillworks::kNetCreateObject:
    case Quillworks::kNetObjectSync:
    case Quillworks::kNetWorldSnapshot: {
        Quillworks::NetworkFile file(m.bytes, m.size);
        std::uint32_t count = 0;
        unsigned int first = 0;
        Core::String name;
        if (type == Quillworks::kNetWorldSnapshot)
            file.ReadCount(count, 8);
        file >> first >> name;
        Core::Pointer<Quillworks::GameObject> object(new Quillworks::GameObject());
        if (type == Quillworks::kNetObjectSync)
            object->NetworkSyncReceive(&file);
        else
            object->NetworkLoad(&file);
        Core::Pointer<Core::Object> read(file.ReadObject());
        break;
    }
    default:
        break;
    }
    return 0;
}
