// Saving, loading, network records and network identity of a game object.
#include "core/Core_File.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_ScriptHost.h"

namespace Quillworks {

namespace {

NetworkLayer* Network()
{
    Game* game = Game::GetInstance();
    return game ? game->GetNetworkEngine() : nullptr;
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
    if (!player)
        player = network->GetLocalPlayer();
    m_netId = new NetObjectID(network->GetPlayerId(player), m_netId->GetID());
    return true;
}

Input::Keyboard* GameObject::GetNetworkKeyboard() const
{
    Game* game = Game::GetInstance();
    if (!game)
        return nullptr;
    NetworkLayer* network = game->GetNetworkEngine();
    if (network && network->IsNetworkGame() && network->IsServer() && m_netId && m_netId->GetOwner() != 0)
        if (QuillPlayer* player = network->QueryPlayer(m_netId->GetOwner()))
            return network->GetPlayerKeyboard(player);
    return game->GetKeyboard().Get();
}

Input::Mouse* GameObject::GetNetworkMouse() const
{
    Game* game = Game::GetInstance();
    if (!game)
        return nullptr;
    NetworkLayer* network = game->GetNetworkEngine();
    if (network && network->IsNetworkGame() && network->IsServer() && m_netId && m_netId->GetOwner() != 0)
        if (QuillPlayer* player = network->QueryPlayer(m_netId->GetOwner()))
            return network->GetPlayerMouse(player);
    return game->GetMouse().Get();
}

void GameObject::Save(Core::File* file)
{
    (void)file;
}

void GameObject::Load(Core::File* file)
{
    (void)file;
}

void GameObject::NetworkSave(Core::File* file)
{
    (void)file;
}

void GameObject::NetworkLoad(Core::File* file)
{
    (void)file;
}

void GameObject::NetworkSyncSend(Core::File* file)
{
    (void)file;
}

void GameObject::NetworkSyncReceive(Core::File* file)
{
    (void)file;
}

} // namespace Quillworks
