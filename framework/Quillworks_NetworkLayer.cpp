#include "framework/Quillworks_NetworkLayer.h"

namespace Quillworks {

namespace {
NetworkLayerFactory g_networkLayerFactory = nullptr;
} // namespace

NetworkLayer::~NetworkLayer() {}

void SetNetworkLayerFactory(NetworkLayerFactory factory)
{
    g_networkLayerFactory = factory;
}

NetworkLayerFactory GetNetworkLayerFactory()
{
    return g_networkLayerFactory;
}

} // namespace Quillworks
