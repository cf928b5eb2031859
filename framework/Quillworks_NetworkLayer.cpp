/*
 * Gives the network layer its base: a destructor, defaults for the game's networking calls that
 * report failure or zero, and one file-wide factory slot that SetNetworkLayerFactory writes and
 * GetNetworkLayerFactory reads.
 */
#include "framework/Quillworks_NetworkLayer.h"

namespace Quillworks {

namespace {
// Starts null, so GetNetworkLayerFactory returns null until a factory is installed.
NetworkLayerFactory g_networkLayerFactory = nullptr;
} // namespace

NetworkLayer::~NetworkLayer() {}

// A layer without the game's networking: nothing starts, nothing is listed.
bool NetworkLayer::NetworkStart(const Core::String&)
{
    return false;
}

bool NetworkLayer::HostNetworkGame(const Core::String&, const Core::String&, const Core::String&, std::uint32_t)
{
    return false;
}

int NetworkLayer::GetOnlineSessionsCount() const
{
    return 0;
}

bool NetworkLayer::PushOnlineSession(lua_State*, int)
{
    return false;
}

bool NetworkLayer::JoinScriptSession(const Core::String&, lua_State*, int, const Core::String&)
{
    return false;
}

void SetNetworkLayerFactory(NetworkLayerFactory factory)
{
    g_networkLayerFactory = factory;
}

NetworkLayerFactory GetNetworkLayerFactory()
{
    return g_networkLayerFactory;
}

} // namespace Quillworks
