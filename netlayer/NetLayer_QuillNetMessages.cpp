// Text and data messages between players, and the keyboard and mouse that
// clients send to the host.
#include "netlayer/NetLayer_QuillNet.h"

#include "framework/Quillworks_Game.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "netlayer/NetLayer_NetMessage.h"

namespace Quillworks {

namespace {

// The group id of "All_Players": the first group a process makes.
const std::uint32_t kEverybody = 1;

} // namespace

// Encodes the text into m_sendBuffer with the local player's id as sender and groupField as the
// group field, then sends it to `player` when one is given and to `group` otherwise. The local
// echo through Notify happens only when the send succeeded and alsoHere is set. With no local
// player nothing is encoded and the result is false.
bool QuillNet::SendText(bool reliable, std::uint32_t groupField, const Core::String& text, QuillGroup* group,
                        QuillPlayer* player, bool alsoHere)
{
    if (!m_localPlayer)
        return false;
    NetworkProtocol::EncodeText(m_localPlayer->GetID(), groupField, text, m_sendBuffer);
    const bool sent = player ? SendToPlayer(kNetText, m_sendBuffer.data(), m_sendBuffer.size(), player, reliable)
                             : SendToGroup(kNetText, m_sendBuffer.data(), m_sendBuffer.size(), group, reliable);
    if (sent && alsoHere) {
        Core::Pointer<NetMessage> here(new NetTextMessage(text, m_localPlayer.Get()));
        Notify(here.Get());
    }
    return sent;
}

bool QuillNet::SendTextMessage(bool reliable, const Core::String& text, bool alsoHere)
{
    // The host relays a client's text only when QueryGroup finds the group named in the group
    // field, so the field must hold a real group id, here kEverybody.
    return SendText(reliable, kEverybody, text, nullptr, nullptr, alsoHere);
}

bool QuillNet::SendTextMessage(bool reliable, const Core::String& text, QuillGroup* group, bool alsoHere)
{
    // A null group is refused here rather than passed on, because a null group in SendText means
    // everybody.
    if (!group)
        return false;
    return SendText(reliable, group->GetID(), text, group, nullptr, alsoHere);
}

bool QuillNet::SendTextMessageToPlayer(bool reliable, const Core::String& text, QuillPlayer* player, bool alsoHere)
{
    if (!player)
        return false;
    return SendText(reliable, player->GetID(), text, nullptr, player, alsoHere);
}

bool QuillNet::SendData(bool reliable, std::uint32_t groupField, int dataType, std::uint32_t size, const void* data,
                        QuillGroup* group, QuillPlayer* player, bool alsoHere)
{
    if (!m_localPlayer)
        return false;
    // A null data pointer sends an empty payload instead of reading `size` bytes from it; for
    // example, size 64 with data null is encoded as size 0.
    if (!data)
        size = 0;
    NetworkProtocol::EncodeData(m_localPlayer->GetID(), groupField, dataType, size, data, m_sendBuffer);
    const bool sent = player ? SendToPlayer(kNetData, m_sendBuffer.data(), m_sendBuffer.size(), player, reliable)
                             : SendToGroup(kNetData, m_sendBuffer.data(), m_sendBuffer.size(), group, reliable);
    if (sent && alsoHere) {
        // The echo carries no data pointer when the size is 0, which matches what NotifyTextOrData
        // builds on the receiving side.
        Core::Pointer<NetMessage> here(
            new NetDataMessage(kNetDataMessage, dataType, size, size ? data : nullptr, m_localPlayer.Get()));
        Notify(here.Get());
    }
    return sent;
}

bool QuillNet::SendDataMessage(bool reliable, int dataType, std::uint32_t size, const void* data, bool alsoHere)
{
    return SendData(reliable, kEverybody, dataType, size, data, nullptr, nullptr, alsoHere);
}

bool QuillNet::SendDataMessage(bool reliable, int dataType, std::uint32_t size, const void* data, QuillGroup* group,
                               bool alsoHere)
{
    if (!group)
        return false;
    return SendData(reliable, group->GetID(), dataType, size, data, group, nullptr, alsoHere);
}

bool QuillNet::SendDataMessageToPlayer(bool reliable, int dataType, std::uint32_t size, const void* data,
                                       QuillPlayer* player, bool alsoHere)
{
    if (!player)
        return false;
    // For a player the group field is kEverybody, unlike SendTextMessageToPlayer, which puts the
    // player's id there.
    return SendData(reliable, kEverybody, dataType, size, data, nullptr, player, alsoHere);
}

// Resets each player's keyboard. On the host it skips the local hosting player, whose keyboard is
// not one of the states fed over the network.
void QuillNet::ResetPlayerKeyboards(float)
{
    for (const Core::Pointer<QuillPlayer>& member : m_allPlayers->GetPlayers()) {
        if (m_isHost && member->IsLocal() && member->IsHost())
            continue;
        if (Input::Keyboard* keyboard = member->GetKeyboard())
            keyboard->Reset();
    }
}

void QuillNet::SendLocalInput()
{
    Game* game = Game::GetInstance();
    // Without a Game instance, the Input module's global keyboard and mouse are used.
    Input::Keyboard* keyboard = game ? game->GetKeyboard().Get() : Input::GetKeyboard();
    Input::Mouse* mouse = game ? game->GetMouse().Get() : Input::GetMouse();
    // The caller must have a local player here, because this line reads its id without a check.
    const std::uint32_t id = m_localPlayer->GetID();
    // Keyboard state goes out only while some key is down. Mouse state goes out on every call that
    // yields a non-empty record.
    if (keyboard && keyboard->AnyKey()) {
        void* records = nullptr;
        unsigned int length = 0;
        keyboard->GetState(records, length);
        if (length) {
            NetworkProtocol::EncodeInputState(id, records, length, m_sendBuffer);
            // Both inputs are sent unreliably to everybody (null group). The host applies them
            // only when the encoded id matches the connection's player.
            SendToGroup(kNetKeyboardState, m_sendBuffer.data(), m_sendBuffer.size(), nullptr, false);
        }
    }
    if (mouse) {
        void* record = nullptr;
        unsigned int length = 0;
        mouse->GetState(record, length);
        if (length) {
            NetworkProtocol::EncodeInputState(id, record, length, m_sendBuffer);
            SendToGroup(kNetMouseState, m_sendBuffer.data(), m_sendBuffer.size(), nullptr, false);
        }
    }
}

} // namespace Quillworks
