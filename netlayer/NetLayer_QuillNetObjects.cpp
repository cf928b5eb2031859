// Replicated objects: prototypes, creation, sync, destruction and the world
// snapshot, on the host and on the clients.
#include "netlayer/NetLayer_QuillNet.h"

#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_PeerDataScope.h"
#include "netlayer/NetLayer_NetworkFile.h"

#include <algorithm>

namespace Quillworks {

namespace {

// Shared by every QuillNet in the process. AddNetObject pre-increments it, so the first object
// gets id 1 after a reset to 0.
std::uint32_t g_objectIdCounter = 0;

// The creation record runs with the object's network stream set to the
// packet, so that its hooks can add or take their own values.
void SaveCreation(GameObject* object, NetworkFile& file)
{
    // The stream is set only around the save and then cleared, because the file is a local of the
    // caller and would not outlive the call.
    object->SetNetworkStream(&file);
    object->NetworkSave(&file);
    object->SetNetworkStream(nullptr);
}

} // namespace

void QuillNet::ResetObjectIDCounter() { g_objectIdCounter = 0; }

bool QuillNet::AddBaseNetObject(GameObject* object, const Core::String& name)
{
    // Refuses a null object, a name already registered, or a name the object will not take.
    // Creation and snapshot records are later matched to prototypes by this name.
    if (!object || FindBaseNetObject(name) || !object->SetNetworkPrototypeName(name))
        return false;
    m_prototypes.push_back(Core::Pointer<GameObject>(object));
    return true;
}

GameObject* QuillNet::FindBaseNetObject(const Core::String& name)
{
    for (const Core::Pointer<GameObject>& prototype : m_prototypes)
        if (prototype->GetNetworkPrototypeName() == name)
            return prototype.Get();
    return nullptr;
}

bool QuillNet::AddNetObject(GameObject* object, int layerIndex, QuillPlayer* owner)
{
    // Only the host in a network game creates network objects, and never for an object that
    // already has an identity.
    if (!object || !IsNetworkGame() || object->IsNetworkObject() || !m_isHost)
        return false;
    Core::Pointer<GameObject> hold(object);
    // Without an owner, the local player owns the object, so a local player must exist. The
    // identity is (owner id, next counter value).
    const std::uint32_t ownerId = owner ? owner->GetID() : m_localPlayer->GetID();
    object->SetNetworkIdentity(
        new NetObjectID(static_cast<int>(ownerId), static_cast<int>(++g_objectIdCounter)));
    NetworkFile file;
    // Creation packet layout: layer index, prototype name, then the object's creation record.
    // ClientCreateObject reads it in this order. The object is only tracked here; it is not placed
    // on any layer.
    file << static_cast<unsigned int>(layerIndex) << object->GetNetworkPrototypeName();
    SaveCreation(object, file);
    SendToGroup(kNetCreateObject, file.GetWrittenBytes(), file.GetWrittenSize(), nullptr, true);
    m_netObjects.push_back(hold);
    return true;
}

bool QuillNet::RemoveNetObject(GameObject* object)
{
    if (!object || !IsNetworkGame() || !object->IsNetworkObject())
        return false;
    Core::Pointer<GameObject> hold(object);
    const Core::Pointer<NetObjectID>& id = object->GetNetworkIdentity();
    NetworkProtocol::EncodeIdPair(static_cast<std::uint32_t>(id->GetOwner()), static_cast<std::uint32_t>(id->GetID()),
                                  m_sendBuffer);
    // The destroy goes out reliably on host and client alike. The host's HostDestroyObject accepts
    // it only when the owner equals the sending player's id, then relays it.
    SendToGroup(kNetDestroyObject, m_sendBuffer.data(), m_sendBuffer.size(), nullptr, true);
    // A client keeps its copy and returns false; the copy is dropped only when the host's relay
    // comes back.
    if (!m_isHost)
        return false;
    ForgetNetObject(object);
    return true;
}

GameObject* QuillNet::FindNetObject(std::uint32_t owner, std::uint32_t id) const
{
    for (const Core::Pointer<GameObject>& object : m_netObjects) {
        const Core::Pointer<NetObjectID>& identity = object->GetNetworkIdentity();
        // Destroyed objects and objects without an identity never match. Ids are compared as
        // unsigned 32-bit values.
        if (!object->IsDestroyed() && identity && static_cast<std::uint32_t>(identity->GetOwner()) == owner &&
            static_cast<std::uint32_t>(identity->GetID()) == id)
            return object.Get();
    }
    return nullptr;
}

bool QuillNet::TrackNetObject(GameObject* object)
{
    if (!object || !IsNetworkGame())
        return false;
    // No duplicate check here; MakeReplica looks the identity up with FindNetObject before calling
    // this.
    m_netObjects.push_back(Core::Pointer<GameObject>(object));
    return true;
}

bool QuillNet::ForgetNetObject(GameObject* object)
{
    if (!IsNetworkGame())
        return false;
    // Removes every entry for this pointer. The result is true in a network game even when nothing
    // was found.
    m_netObjects.erase(std::remove_if(m_netObjects.begin(), m_netObjects.end(),
                                      [object](const Core::Pointer<GameObject>& o) { return o.Get() == object; }),
                       m_netObjects.end());
    return true;
}

bool QuillNet::RegisterObjectComponents(QuillObjectComponent* entry)
{
    // Only while hosting. An entry for an object already known is merged: its components are added
    // to the existing entry, and the new entry is not stored.
    if (!entry || !m_isHost || !m_hosting)
        return false;
    Core::Pointer<QuillObjectComponent> hold(entry);
    for (const Core::Pointer<QuillObjectComponent>& known : m_objectComponents)
        if (known->GetObject() == entry->GetObject()) {
            for (const Core::Pointer<QuillComponent>& component : entry->GetComponents())
                known->AddComponent(component.Get());
            return true;
        }
    m_objectComponents.push_back(hold);
    return true;
}

void QuillNet::RemoveAllNetObjects()
{
    // The list is copied and cleared before any removal is queued, so m_netObjects is already
    // empty while layers handle the objects. Removal is queued, not immediate.
    const std::vector<Core::Pointer<GameObject>> objects = m_netObjects;
    m_netObjects.clear();
    for (const Core::Pointer<GameObject>& object : objects)
        if (!object->IsDestroyed())
            if (Layer* layer = object->GetLayer())
                layer->QueueGameObjectRemove(object.Get());
}

void QuillNet::RemoveNetObjectsControlledBy(QuillPlayer* player)
{
    if (!player)
        return;
    // The loop runs over a copy, and the list itself is left as is: the entries go once
    // PruneNetObjects finds them destroyed.
    const std::vector<Core::Pointer<GameObject>> objects = m_netObjects;
    for (const Core::Pointer<GameObject>& object : objects) {
        const Core::Pointer<NetObjectID>& identity = object->GetNetworkIdentity();
        if (identity && static_cast<std::uint32_t>(identity->GetOwner()) == player->GetID())
            if (Layer* layer = object->GetLayer())
                layer->RemoveGameObject(object.Get());
    }
}

void QuillNet::PruneNetObjects()
{
    // An object whose level ended is released with its layer; it has no
    // layer index any more and nothing to send.
    m_netObjects.erase(std::remove_if(m_netObjects.begin(), m_netObjects.end(),
                                      [](const Core::Pointer<GameObject>& o) {
                                          // A released layer counts as gone even though the object
                                          // still points to it.
                                          return o->IsDestroyed() || (o->GetLayer() && o->GetLayer()->IsReleased());
                                      }),
                       m_netObjects.end());
}

bool QuillNet::SendWorldSnapshot(QuillPlayer* player)
{
    // The world snapshot is built only on the host, from objects still on a layer after pruning.
    // With none, nothing is sent and the result is false.
    if (!player || !m_isHost)
        return false;
    PruneNetObjects();
    std::vector<GameObject*> placed;
    for (const Core::Pointer<GameObject>& object : m_netObjects)
        if (object->GetLayer())
            placed.push_back(object.Get());
    if (placed.empty())
        return false;
    NetworkFile file;
    // The count comes first; each record then has the same layout as a creation packet.
    file << static_cast<unsigned int>(placed.size());
    for (GameObject* object : placed) {
        file << static_cast<unsigned int>(object->GetLayer()->GetIndex()) << object->GetNetworkPrototypeName();
        SaveCreation(object, file);
    }
    return SendToPlayer(kNetWorldSnapshot, file.GetWrittenBytes(), file.GetWrittenSize(), player, true);
}

// Each call sends one unreliable packet per tracked object. The header holds the total object
// count, then owner and id, then what NetworkSyncSend writes. ClientSync finds the object by owner
// and id.
void QuillNet::SendObjectSyncs()
{
    if (!m_hosting)
        return;
    PruneNetObjects();
    // Iterates over a copy, so sync hooks that change m_netObjects do not disturb the loop.
    const std::vector<Core::Pointer<GameObject>> objects = m_netObjects;
    for (const Core::Pointer<GameObject>& object : objects) {
        const Core::Pointer<NetObjectID>& identity = object->GetNetworkIdentity();
        NetworkFile file;
        file << static_cast<unsigned int>(objects.size()) << static_cast<unsigned int>(identity->GetOwner())
             << static_cast<unsigned int>(identity->GetID());
        object->SetNetworkStream(&file);
        object->NetworkSyncSend(&file);
        object->SetNetworkStream(nullptr);
        SendToGroup(kNetObjectSync, file.GetWrittenBytes(), file.GetWrittenSize(), nullptr, false);
    }
}

// ---- client ----

void QuillNet::LogPeerFault(void* layer, const char* text)
{
    // The void pointer is the QuillNet given to PeerDataScope. The log keeps at most 256 entries
    // and drops the oldest first.
    std::vector<std::string>& log = static_cast<QuillNet*>(layer)->m_sessionLog;
    if (log.size() >= 256)
        log.erase(log.begin());
    log.push_back(text);
}

bool QuillNet::MakeReplica(GameObject* prototype, NetworkFile& file, std::uint32_t layerIndex)
{
    // A clone that comes back null, or whose load leaves the file failed, yields false. That tells
    // the snapshot loop the stream can no longer be read.
    Core::Pointer<GameObject> clone(static_cast<GameObject*>(prototype->Clone()));
    if (!clone)
        return false;
    clone->SetNetworkStream(&file);
    clone->NetworkLoad(&file);
    clone->SetNetworkStream(nullptr);
    if (file.Failed())
        return false;
    clone->SetNetworkPrototypeName(prototype->GetNetworkPrototypeName());
    // A copy needs an identity to be synced and destroyed, and only one
    // copy of each.
    const Core::Pointer<NetObjectID>& identity = clone->GetNetworkIdentity();
    // A copy without an identity, or with one already tracked, is dropped but still reported as
    // true, because its bytes were consumed. For example, in a three-record snapshot whose second
    // record is a duplicate, the third is still read.
    if (!identity || FindNetObject(static_cast<std::uint32_t>(identity->GetOwner()),
                                   static_cast<std::uint32_t>(identity->GetID())))
        return true;
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    Layer* layer = level ? level->GetLayer(layerIndex) : nullptr;
    if (!layer)
        return true;
    // The add is queued, but the copy is tracked at once, so syncs and destroys find it before the
    // layer takes it in.
    layer->QueueGameObjectAdd(clone.Get());
    TrackNetObject(clone.Get());
    return true;
}

void QuillNet::ClientCreateObject(const NetDecodedMessage& m)
{
    // A PeerDataScope holding LogPeerFault and this instance lives for the whole call.
    PeerDataScope peerData(&QuillNet::LogPeerFault, this);
    // Creations are ignored until the world snapshot has arrived, because the snapshot carries
    // every object placed when the host built it.
    if (!m_localPlayer || !m_localPlayer->IsWorldReceived())
        return;
    NetworkFile file(m.bytes, m.size);
    unsigned int layerIndex = 0;
    Core::String name;
    file >> layerIndex >> name;
    if (file.Failed())
        return;
    // An unknown prototype name is ignored.
    if (GameObject* prototype = FindBaseNetObject(name))
        MakeReplica(prototype, file, layerIndex);
}

void QuillNet::ClientSync(const NetDecodedMessage& m)
{
    PeerDataScope peerData(&QuillNet::LogPeerFault, this);
    if (!m_localPlayer || !m_localPlayer->IsWorldReceived())
        return;
    NetworkFile file(m.bytes, m.size);
    unsigned int count = 0;
    unsigned int owner = 0;
    unsigned int id = 0;
    // The count is read to stay in step with the packet layout and is not used here.
    file >> count >> owner >> id;
    if (file.Failed())
        return;
    GameObject* object = FindNetObject(owner, id);
    if (!object)
        return;
    Core::Pointer<GameObject> hold(object);
    object->SetNetworkStream(&file);
    object->NetworkSyncReceive(&file);
    object->SetNetworkStream(nullptr);
}

void QuillNet::ClientSnapshot(const NetDecodedMessage& m)
{
    PeerDataScope peerData(&QuillNet::LogPeerFault, this);
    if (!m_localPlayer)
        return;
    // Only tracking is cleared: objects already on layers stay there. The 8 passed to ReadCount
    // below is the least number of bytes one record takes.
    m_netObjects.clear();
    NetworkFile file(m.bytes, m.size);
    std::uint32_t count = 0;
    // Each record takes at least its layer index and a name length.
    if (!file.ReadCount(count, 8))
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned int layerIndex = 0;
        Core::String name;
        file >> layerIndex >> name;
        if (file.Failed())
            break;
        GameObject* prototype = FindBaseNetObject(name);
        // Records carry no length: after an unknown prototype the rest of
        // the snapshot cannot be found.
        if (!prototype || !MakeReplica(prototype, file, layerIndex))
            break;
    }
    // The world counts as received even when the loop stopped early, so later creations and syncs
    // are accepted from then on.
    m_localPlayer->SetWorldReceived(true);
}

bool QuillNet::DropNetObject(std::uint32_t owner, std::uint32_t id)
{
    // Returns false when no live object matches; on the host that stops the relay of the destroy
    // message.
    GameObject* object = FindNetObject(owner, id);
    if (!object)
        return false;
    Core::Pointer<GameObject> hold(object);
    // Removal from the layer is queued, and the object is forgotten at once, so later lookups miss
    // it.
    if (Layer* layer = object->GetLayer())
        layer->QueueGameObjectRemove(object);
    ForgetNetObject(object);
    return true;
}

void QuillNet::ClientDestroyObject(const NetDecodedMessage& m)
{
    // The sender field carries the object's owner and the group field carries its id.
    DropNetObject(m.sender, m.group);
}

} // namespace Quillworks
