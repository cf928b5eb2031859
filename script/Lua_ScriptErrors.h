#pragma once

namespace Lua::ScriptEngine {

// Where script errors go: a file that cannot be loaded ("Load") and a body
// that fails ("Run"). The text names the file and line. By default load
// failures show the "Script Error" box and body errors go to stderr; the
// program goes on either way. While a peer's data is read
// (Quillworks::PeerDataScope) every error goes to stderr and the session's
// log instead.
enum ErrorKind { LoadError = 0, RunError = 1 };
typedef void (*ErrorReporter)(ErrorKind kind, const char* text);
void SetErrorReporter(ErrorReporter reporter);
void ReportError(ErrorKind kind, const char* text);

} // namespace Lua::ScriptEngine
