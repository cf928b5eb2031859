// Saving, loading, network records and network identity of a game object.
#include "core/Core_File.h"
#include "framework/Quillworks_ManagedBlock.h"
#include "core/Core_Path.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_NetworkLayer.h"
#include "framework/Quillworks_ScriptHost.h"

namespace Quillworks {

namespace {

NetworkLayer* Network()
{
    EngineAccess* game = EngineAccess::GetCurrent();
    // Null when there is no current engine or it has no network layer. Every caller here handles
    // the null case.
    return game ? game->GetNetworkEngine() : nullptr;
}

// On a network game's server an object owned by a remote player is driven
// by that player's keys and mouse; null: by this machine's.
QuillPlayer* RemoteDriver(NetworkLayer* network, const NetObjectID* id)
{
    // A player is looked up only for a nonzero owner id on the server of a network game. A client
    // or a local game always uses this machine's devices.
    if (network && network->IsNetworkGame() && network->IsServer() && id && id->GetOwner() != 0)
        return network->QueryPlayer(id->GetOwner());
    return nullptr;
}

} // namespace

QuillPlayer* GameObject::GetNetworkOwner() const
{
    NetworkLayer* network = Network();
    if (!m_netId || !network)
        return nullptr;
    return network->QueryPlayer(m_netId->GetOwner());
}

bool GameObject::ChangeNetworkOwner(QuillPlayer* player)
{
    NetworkLayer* network = Network();
    if (!m_netId || !network)
        return false;
    // A null player means the local player.
    if (!player)
        player = network->GetLocalPlayer();
    // The new identity keeps the object's id and changes only the owner.
    m_netId = new NetObjectID(network->GetPlayerId(player), m_netId->GetID());
    return true;
}

Input::Keyboard* GameObject::GetNetworkKeyboard() const
{
    EngineAccess* game = EngineAccess::GetCurrent();
    if (!game)
        return nullptr;
    NetworkLayer* network = game->GetNetworkEngine();
    if (QuillPlayer* player = RemoteDriver(network, m_netId.Get()))
        return network->GetPlayerKeyboard(player);
    return game->GetKeyboard();
}

Input::Mouse* GameObject::GetNetworkMouse() const
{
    EngineAccess* game = EngineAccess::GetCurrent();
    if (!game)
        return nullptr;
    NetworkLayer* network = game->GetNetworkEngine();
    if (QuillPlayer* player = RemoteDriver(network, m_netId.Get()))
        return network->GetPlayerMouse(player);
    return game->GetMouse();
}

void GameObject::Save(Core::File* file)
{
    Core::File& f = *file;
    // The field order here is the record format. Load reads the same fields in the same order, so
    // a field added here must be added there at the same place.
    f << m_position << m_center << m_rotation;
    f << static_cast<unsigned int>(m_mounts.size());
    for (GameObject* mounted : m_mounts)
        f.WriteObject(mounted);
    f.WriteObject(m_mountSupport);
    f.WriteObject(m_layer);
    f << m_name << m_scaleX << m_scaleY << m_opacity << m_color << GetVisible();
    f << m_lifeTime << m_age << m_zOrder;
    // The ids are written as int, matching the int locals Load reads them into before casting them
    // back.
    f << m_id << static_cast<int>(m_collisionId) << static_cast<int>(m_physicsId);
    f << m_released << m_destroyRequested << m_transformEnabled << m_releaseDone;
    f << m_scriptEnabled << m_scriptFile << m_scriptCopied << m_scriptStarted;
    // The managed block is written only for an enabled, started script, which is the same
    // condition Load uses to read it. ready is passed to the block and also gates the script's
    // Save hook, which writes after the block.
    if (m_scriptEnabled && m_scriptStarted) {
        const bool ready = ScriptReady();
        ManagedBlock::Write(file, m_managedObjects, ready);
        if (ready)
            GetScriptHost()->CallHook(m_script, "Save");
    }
}

void GameObject::Load(Core::File* file)
{
    Core::File& f = *file;
    f >> m_position >> m_center >> m_rotation;
    std::uint32_t count = 0;
    // Every reference takes at least one byte.
    if (!f.ReadCount(count, 1))
        return;
    DetachMounts();
    std::vector<GameObject*> mounts;
    // Reading stops at the first failed read, and null references are skipped.
    for (std::uint32_t i = 0; i < count && !f.Failed(); ++i)
        if (GameObject* mounted = f.ReadObjectAs<GameObject>())
            mounts.push_back(mounted);
    // The links are plain pointers both ways, so they are made only where
    // both sides agree: each object listed here is mounted here, once, when
    // nothing else holds it and it closes no cycle. The support a record
    // names is the one whose list names it; the field itself is not taken.
    for (GameObject* mounted : mounts)
        if ((mounted->m_mountSupport && mounted->m_mountSupport != this) || !Mount(mounted))
            f.MarkFailed();
    f.ReadObjectAs<GameObject>();
    m_layer = f.ReadObjectAs<Layer>();
    // The container follows the layer the record names.
    m_container = m_layer;
    bool visible = true;
    int collisionId = 0;
    int physicsId = 0;
    f >> m_name >> m_scaleX >> m_scaleY >> m_opacity >> m_color >> visible;
    f >> m_lifeTime >> m_age >> m_zOrder;
    f >> m_id >> collisionId >> physicsId;
    f >> m_released >> m_destroyRequested >> m_transformEnabled >> m_releaseDone;
    f >> m_scriptEnabled >> m_scriptFile >> m_scriptCopied >> m_scriptStarted;
    // A script name that is not a plain name fails the whole load.
    if (!m_scriptFile.empty() && !Core::IsPlainName(m_scriptFile))
        f.MarkFailed();
    ManagedBlock block;
    // The block is read only when Save would have written one and no earlier read failed.
    if (m_scriptEnabled && m_scriptStarted && !f.Failed())
        block.Read(file);
    // Fields read directly into members, such as the name and scale, are already overwritten at
    // this point. The ids, visibility and script are applied only after this check.
    if (f.Failed())
        return;
    m_collisionId = static_cast<Collision2D::CollisionId>(collisionId);
    m_physicsId = physicsId;
    m_scriptSource = nullptr;
    m_node->SetVisible(visible, false);
    if (m_scriptEnabled && !m_scriptFile.empty() && m_scriptStarted) {
        RunScript(true);
        // The managed values and the Load hook are applied only if the rerun left the script
        // ready.
        if (ScriptReady()) {
            block.Apply(file, m_managedObjects);
            GetScriptHost()->CallHook(m_script, "Load");
        }
    }
}

void GameObject::NetworkSave(Core::File* file)
{
    Core::File& f = *file;
    f << m_name << m_position << m_center << m_rotation << m_scaleX << m_scaleY << GetVisible();
    f << m_lifeTime << m_age << m_zOrder << m_color;
    // Two zero ints fill places that NetworkLoad reads and discards.
    f << 0 << 0;
    // A flag tells NetworkLoad whether an owner and an id follow.
    f << static_cast<bool>(m_netId);
    if (m_netId)
        f << m_netId->GetOwner() << m_netId->GetID();
    f << m_scriptEnabled << m_scriptFile << m_scriptCopied << m_scriptStarted;
    if (m_scriptEnabled && m_scriptStarted && ScriptReady())
        GetScriptHost()->CallHook(m_script, "NetworkSave");
}

void GameObject::NetworkLoad(Core::File* file)
{
    Core::File& f = *file;
    Core::String name;
    bool visible = true;
    int unused = 0;
    bool hasIdentity = false;
    // The name goes into a local, so SetName runs only once the record has passed its checks.
    f >> name >> m_position >> m_center >> m_rotation >> m_scaleX >> m_scaleY >> visible;
    f >> m_lifeTime >> m_age >> m_zOrder >> m_color;
    f >> unused >> unused;
    f >> hasIdentity;
    int owner = 0;
    int id = 0;
    if (hasIdentity)
        f >> owner >> id;
    f >> m_scriptEnabled >> m_scriptFile >> m_scriptCopied >> m_scriptStarted;
    // A peer names only a plain file inside the scripts folder.
    if (!m_scriptFile.empty() && !Core::IsPlainName(m_scriptFile))
        f.MarkFailed();
    if (f.Failed())
        return;
    SetName(name);
    m_netTargetPosition = m_position;
    m_netTargetRotation = m_rotation;
    // Makes the first NetworkSyncReceive copy its targets straight into the position and rotation.
    m_netTargetPending = true;
    m_node->SetVisible(visible, false);
    // Replicas are never simulated.
    RemovePhysicalProperties();
    RemoveAllForces();
    // Without an identity in the record, m_netId keeps its previous value.
    if (hasIdentity)
        m_netId = new NetObjectID(owner, id);
    m_scriptSource = nullptr;
    if (m_scriptEnabled && m_scriptStarted) {
        RunScript(true);
        if (ScriptReady())
            GetScriptHost()->CallHook(m_script, "NetworkLoad");
    }
}

void GameObject::NetworkSyncSend(Core::File* file)
{
    Core::File& f = *file;
    f << m_name << m_position << m_center << m_rotation << m_scaleX << m_scaleY << GetVisible() << m_color;
    // The script file is sent only for an enabled, started script. NetworkSyncReceive reads it
    // under the same two flags, so both sides stay aligned.
    f << m_scriptEnabled << m_scriptStarted;
    if (m_scriptEnabled && m_scriptStarted) {
        f << m_scriptFile;
        if (ScriptReady())
            GetScriptHost()->CallHook(m_script, "NetworkSyncSend");
    }
}

void GameObject::NetworkSyncReceive(Core::File* file)
{
    Core::File& f = *file;
    Core::String name;
    Math::Point2D target;
    Math::Point2D center;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool visible = true;
    Math::Color color;
    bool scriptEnabled = false;
    bool senderStarted = false;
    f >> name >> target >> center >> rotation >> scaleX >> scaleY >> visible >> color;
    f >> scriptEnabled >> senderStarted;
    Core::String scriptFile;
    if (scriptEnabled && senderStarted)
        f >> scriptFile;
    if (scriptEnabled && senderStarted && !Core::IsPlainName(scriptFile))
        f.MarkFailed();
    if (f.Failed())
        return;
    // Re-filed in the layer, so that lookups by name follow the sender.
    SetName(name);
    m_netTargetPosition = target;
    m_center = center;
    m_netTargetRotation = rotation;
    // Only the first sync after a NetworkLoad moves the object at once. Later syncs only update
    // the targets.
    if (m_netTargetPending) {
        m_position = m_netTargetPosition;
        m_rotation = m_netTargetRotation;
        SetPosition(m_position);
        SetRotationAngle(m_rotation);
        m_netTargetPending = false;
    }
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_node->SetVisible(visible, false);
    m_color = color;
    m_scriptEnabled = scriptEnabled;
    if (scriptEnabled && senderStarted) {
        m_scriptFile = scriptFile;
        // A replica whose script has not started runs it with false. A started script keeps
        // running as it is.
        if (!m_scriptStarted)
            RunScript(false);
        if (ScriptReady())
            GetScriptHost()->CallHook(m_script, "NetworkSyncReceive");
    }
}

} // namespace Quillworks
