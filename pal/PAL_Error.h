#pragma once

#include <string>

namespace PAL {

// Checked system calls: record the call before making it, then report:
//
//     PAL::SetWin32ErrorContext("SDL_CreateWindow", "PAL::Window::Window", __FILE__, __LINE__);
//     handle = SDL_CreateWindow(...);
//     PAL::ReportWin32Error(handle == nullptr);
//
// The context also clears the last error (errno and SDL's error text).
void SetWin32ErrorContext(const char* apiName, const char* function, const char* file, int line);

// Does nothing unless the call failed. A failure shows the fatal error box
// and ends the process with the error code (1 when the call left none).
void ReportWin32Error(bool failed);

// The fatal error text.
std::string FormatWin32Error(const char* apiName, int code, const char* systemText,
                             const char* function, const char* file, int line);

} // namespace PAL
