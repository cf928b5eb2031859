#pragma once

namespace PAL {

// Handles every queued event; false as soon as the quit message is taken
// out, true when the queue is empty.
bool PumpMessages();
// Posts the quit message.
void PostQuit();

} // namespace PAL
