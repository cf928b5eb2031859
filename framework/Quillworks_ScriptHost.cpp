/*
 * Holds the installed ScriptHost in a file-level pointer and gives UpdateScripts an empty default.
 */
#include "framework/Quillworks_ScriptHost.h"

namespace Quillworks {

namespace {
ScriptHost* g_scriptHost = nullptr;
} // namespace

ScriptHost::~ScriptHost() {}

void ScriptHost::UpdateScripts(float) {}

ScriptHost* GetScriptHost()
{
    return g_scriptHost;
}

void SetScriptHost(ScriptHost* host)
{
    g_scriptHost = host;
}

} // namespace Quillworks
