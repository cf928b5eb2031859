#pragma once

#include <string>
#include <vector>

struct lua_State;

// Reading script files. Paths keep the engine's backslash form and are
// converted (with the case-insensitive fallback) when opened.
namespace Lua::ScriptFile {

// The whole file into bytes; false when it cannot be opened or read, is
// not a regular file (a FIFO, a device: refused without waiting) or is
// longer than the scripts' memory left under its ceiling.
bool Read(const std::string& path, std::string& bytes);
// True when the bytes are a compiled Lua chunk rather than text.
bool IsBinaryChunk(const std::string& bytes);
// The compiled image of the function on top of L (left there) appended to
// chunk; false when Lua cannot dump it or the bytes cannot be kept.
bool Dump(lua_State* L, std::vector<unsigned char>& chunk);

} // namespace Lua::ScriptFile
