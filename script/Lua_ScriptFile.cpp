#include "script/Lua_ScriptFile.h"

#include "core/Core_Path.h"

#include <lua.hpp>

#include <cstdio>
#include <memory>

namespace ScriptFile {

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
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(Core::ToNativePath(path).c_str(), "rb"),
                                                          &std::fclose);
    if (!file)
        return false;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0)
        bytes.append(buffer, got);
    return std::ferror(file.get()) == 0;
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

} // namespace ScriptFile
