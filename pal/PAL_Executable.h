#pragma once

namespace PAL {

// The running executable's file name, without its directory. The text lives
// in a process-wide buffer that the next call overwrites.
const char* GetExecutableName();
// The executable's directory, without a trailing separator. Own buffer,
// overwritten by the next call.
const char* GetExecutableDirectory();

} // namespace PAL
