#pragma once
// What the network layer tells the game: one notification object per event,
// handed to the game's callback once and released right after.
#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "network/Network_NetworkAddress.h"

#include <cstdint>

namespace Quillworks {

class QuillPlayer;

enum NetMessageKind {
    kNetSessionHosted = 0,
    kNetJoined = 1,
    kNetJoinRequestKind = 2,
    kNetJoinResult = 3,
    kNetPlayerJoinedKind = 4,
    kNetPlayerLeftKind = 5,
    kNetTextMessage = 6,
    kNetDataMessage = 7,
    kNetSessionEnded = 8
};

class NetMessage : public Core::Object {
public:
    explicit NetMessage(int kind) : m_kind(kind) {}
    int GetKind() const { return m_kind; }

private:
    std::int32_t m_kind;
};

// Kinds 0, 1 and 8: the host's address.
class NetSessionMessage : public NetMessage {
public:
    NetSessionMessage(int kind, const NetworkAddress& address) : NetMessage(kind), m_address(address) {}
    const NetworkAddress& GetAddress() const { return m_address; }

private:
    NetworkAddress m_address;
};

// Kinds 2, 4 and 5.
class NetPlayerMessage : public NetMessage {
public:
    NetPlayerMessage(int kind, QuillPlayer* player) : NetMessage(kind), m_player(player) {}
    QuillPlayer* GetPlayer() const { return m_player; }

private:
    QuillPlayer* m_player;
};

// Kind 6.
class NetTextMessage : public NetMessage {
public:
    NetTextMessage(const Core::String& text, QuillPlayer* sender)
        : NetMessage(kNetTextMessage), m_text(text), m_sender(sender)
    {
    }
    const Core::String& GetText() const { return m_text; }
    QuillPlayer* GetSender() const { return m_sender; }

private:
    Core::String m_text;
    QuillPlayer* m_sender;
};

// Kinds 3 and 7. The data is valid only during the callback; null when the
// size is 0 (kind 3 points at the signed reply code with size 0).
class NetDataMessage : public NetMessage {
public:
    NetDataMessage(int kind, int dataType, std::uint32_t size, const void* data, QuillPlayer* sender)
        : NetMessage(kind), m_dataType(dataType), m_size(size), m_data(data), m_sender(sender)
    {
    }
    int GetDataType() const { return m_dataType; }
    // Bytes of data (the object size slot answers it).
    int GetSize() const override { return static_cast<int>(m_size); }
    const void* GetData() const { return m_data; }
    QuillPlayer* GetSender() const { return m_sender; }

private:
    std::int32_t m_dataType;
    std::uint32_t m_size;
    const void* m_data;
    QuillPlayer* m_sender;
};

} // namespace Quillworks
