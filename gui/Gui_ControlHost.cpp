/*
 * Finds the current host: the most recently made ControlHost that still lives.
 */
#include "gui/Gui_ControlHost.h"

#include "gui/Gui_LiveInstances.h"

namespace GUI {

ControlHost* ControlHost::Instance() { return LiveInstances<ControlHost>::Last(); }

} // namespace GUI
