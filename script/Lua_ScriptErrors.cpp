#include "script/Lua_ScriptErrors.h"

#include "framework/Quillworks_PeerDataScope.h"
#include "pal/PAL_MessageBox.h"

#include <cstdio>

namespace Lua::ScriptEngine {

namespace {

ErrorReporter g_reporter = nullptr;

void DefaultReporter(ErrorKind kind, const char* text)
{
    if (kind == LoadError)
        PAL::ShowMessageBox("Script Error", text, PAL::MESSAGEBOX_ICON_ERROR, PAL::MESSAGEBOX_OK);
    else
        std::fprintf(stderr, "Script Error: %s\n", text);
}

} // namespace

void SetErrorReporter(ErrorReporter reporter)
{
    g_reporter = reporter;
}

void ReportError(ErrorKind kind, const char* text)
{
    // A fault caused by a peer's data must not stop the game with a box.
    if (Quillworks::PeerDataScope::IsActive()) {
        Quillworks::PeerDataScope::Report(text);
        return;
    }
    (g_reporter ? g_reporter : &DefaultReporter)(kind, text ? text : "");
}

} // namespace Lua::ScriptEngine
