#include "script/Lua_ScriptFile.h"

#include "core/Core_Path.h"
#include "pal/PAL_SafeFile.h"
#include "script/Lua_ScriptLimits.h"

#include <lua.hpp>


namespace Lua::ScriptFile {

namespace {

int AppendChunk(lua_State*, const void* bytes, size_t size, void* data)
{
    try {
        const unsigned char* begin = static_cast<const unsigned char*>(bytes);
        std::vector<unsigned char>* chunk = static_cast<std::vector<unsigned char>*>(data);
        chunk->insert(chunk->end(), begin, begin + size);
        return 0;
    } catch (...) {
        return 1;
    }
}

} // namespace

bool Read(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // A FIFO or a device is refused without waiting on it; a file longer
    // than the scripts' memory left could not be compiled anyway.
    const std::size_t ceiling = ScriptEngine::GetMemoryCeiling();
    const std::size_t used = ScriptEngine::GetMemoryInUse();
    const std::size_t left = ceiling > used ? ceiling - used : 0;
    return PAL::ReadRegularFile(Core::ToNativePath(path), left, bytes);
}

bool IsBinaryChunk(const std::string& bytes)
{
    // Lua's loader takes any chunk starting with ESC as bytecode.
    return !bytes.empty() && bytes[0] == '\033';
}

bool Dump(lua_State* L, std::vector<unsigned char>& chunk)
{
    return lua_dump(L, &AppendChunk, &chunk) == 0;
}

} // namespace Lua::ScriptFile
