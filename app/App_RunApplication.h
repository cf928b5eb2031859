#pragma once

namespace Engine {

// The program's main routine: starts the core, builds the application
// through CreateGame, runs the frame loop until the quit message, shuts the
// application down and releases it. 0 on a normal end; non-zero when no
// display can be opened.
//
// KELMIR_EXIT_AFTER_FRAMES=N posts the quit message after N frames (for
// automated runs). KELMIR_REPORT_FIRST_PRESENT=1 prints "first present <ns>"
// (the monotonic clock) once the first frame has been presented.
int RunApplication(const char* commandLine);

} // namespace Engine
