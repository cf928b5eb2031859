#pragma once

// Method tables handed to the script engine by components that it does not
// include: those that stand on its own floor, such as the network layer.
// A component adds its tables at start-up (a static object's constructor);
// the script engine registers every one with its own when it starts.

#include <vector>

struct luaL_Reg;

namespace Math {

struct ScriptClassTable {
    const char* className;
    const luaL_Reg* methods;
};

// Safe to call during static initialisation.
void AddScriptClassTable(const char* className, const luaL_Reg* methods);
const std::vector<ScriptClassTable>& GetScriptClassTables();

} // namespace Math
