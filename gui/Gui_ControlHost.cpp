#include "gui/Gui_ControlHost.h"

namespace GUI {

namespace {
ControlHost::Finder g_finder = nullptr;
}

ControlHost* ControlHost::Instance() { return g_finder ? g_finder() : nullptr; }

void ControlHost::SetFinder(Finder finder) { g_finder = finder; }

} // namespace GUI
