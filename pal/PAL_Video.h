#pragma once

namespace PAL {

// Starts SDL's event queue once; false when SDL cannot.
bool InitEvents();
// Starts SDL's video (and with it the event queue) once; false when there is
// no display to open.
bool InitVideo();

} // namespace PAL
