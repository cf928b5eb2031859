#pragma once

#include "app/App_Application.h"
#include "core/Core_Pointer.h"

namespace Engine {

// Builds the one application object a program runs; null when it cannot.
using GameFactory = Core::Pointer<Application> (*)(const char* commandLine);

// The program's main routine: starts the core, builds the application
// through the program's own factory, runs the frame loop until the quit
// message, shuts the application down and releases it. 0 on a normal end;
// non-zero when no display can be opened or the game cannot be made, or the
// code the game gave Application::Exit. The game's name opens the messages
// it prints.
//
// QUILL_EXIT_AFTER_FRAMES=N posts the quit message after N frames (for
// automated runs). QUILL_REPORT_FIRST_PRESENT=1 prints "first present <ns>"
// (the monotonic clock) once the first frame has been presented.
int RunApplication(const char* commandLine, const char* gameName, GameFactory createGame);

} // namespace Engine
