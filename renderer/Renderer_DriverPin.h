#pragma once

namespace Renderer {

// In a build with the address sanitizer, keeps every library loaded so far
// (the GL driver among them) mapped until the process ends. A driver that is
// unloaded with its display takes with it the globals that still point at
// what it allocated, and the leak check at exit then reports those blocks
// against a module it can no longer name. Elsewhere it does nothing.
void PinLoadedLibraries();

}  // namespace Renderer
