#pragma once

namespace PAL {

// Handles every queued event; false as soon as the quit message is taken
// out, true when the queue is empty.
bool PumpMessages();
// Posts the quit message.
void PostQuit();

// Takes one window event (a pointer to the SDL_WindowEvent) from the pump.
// The window layer installs it when it makes a window; until then window
// events are dropped, as no window could claim them.
typedef void (*WindowEventHandler)(const void* sdlWindowEvent);
void SetWindowEventHandler(WindowEventHandler handler);

} // namespace PAL
