/*
 * Keeps the scripts folder path in a static string that is filled on first read and never freed. A
 * separator is appended when the path is set. A path is trusted only if it starts with that exact
 * folder text and the rest is a plain file name.
 */
#include "script/Lua_ScriptsFolder.h"

#include "core/Core_Path.h"
#include "pal/PAL_Executable.h"

namespace Lua::ScriptEngine {

namespace {

std::string& Folder()
{
    // The string is allocated on the heap and never deleted, so it can still be used while static
    // objects are being destroyed.
    static std::string* folder = new std::string();
    return *folder;
}

} // namespace

const std::string& GetScriptsFolder()
{
    std::string& folder = Folder();
    // An empty value, including one set with SetScriptsFolder(""), is replaced by the default on
    // the next read.
    if (folder.empty())
        folder = std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Scripts\\";
    return folder;
}

void SetScriptsFolder(const std::string& folder)
{
    std::string value = folder;
    if (!value.empty() && value.back() != '\\' && value.back() != '/')
        value += '\\';
    Folder() = value;
}

bool IsPlainScriptName(const std::string& name)
{
    return Core::IsPlainName(name);
}

bool IsTrustedPath(const std::string& path)
{
    const std::string& folder = GetScriptsFolder();
    // The prefix is compared byte for byte, so a different letter case or separator makes a path
    // untrusted. With folder "C:\S\", the path "C:\S\a.lua" leaves the remainder "a.lua".
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           IsPlainScriptName(path.substr(folder.size()));
}

} // namespace Lua::ScriptEngine
