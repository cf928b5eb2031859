#pragma once

struct luaL_Reg;

namespace Quillworks {

// Script method tables of the network layer, ending in {null, null}:
// "QuillNet", "QuillPlayer", "QuillGroup" and "QuillBroadcast". The layer
// hands them to the script engine at start-up.
const luaL_Reg* GetQuillNetScriptMethods();
const luaL_Reg* GetQuillPlayerScriptMethods();
const luaL_Reg* GetQuillGroupScriptMethods();
const luaL_Reg* GetQuillBroadcastScriptMethods();

} // namespace Quillworks
