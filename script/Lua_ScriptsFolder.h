#pragma once

#include <string>

namespace Lua::ScriptEngine {

// The trusted scripts folder, ending in a separator; by default the
// executable's directory followed by "\Resources\Scripts\".
const std::string& GetScriptsFolder();
void SetScriptsFolder(const std::string& folder);
// A plain file name: not empty, no separator, not "." or "..".
bool IsPlainScriptName(const std::string& name);
// True for a plain name directly inside the scripts folder. No file is
// read as a compiled chunk, from there or anywhere.
bool IsTrustedPath(const std::string& path);

} // namespace Lua::ScriptEngine
