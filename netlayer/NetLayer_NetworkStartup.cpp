// Installs the network layer in the framework's slot before the game is
// built: every game linked with this component gets one.
#include "framework/Quillworks_NetworkLayer.h"
#include "netlayer/NetLayer_QuillNet.h"

namespace {

Quillworks::NetworkLayer* MakeNetworkLayer() { return new Quillworks::QuillNet(); }

struct InstallNetworkLayer {
    InstallNetworkLayer() { Quillworks::SetNetworkLayerFactory(&MakeNetworkLayer); }
};

const InstallNetworkLayer g_install;

} // namespace
