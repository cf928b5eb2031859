/*
 * Collects class-name and method-table pairs in a function-local static vector, so additions made
 * from other static constructors find it already built; pairs with a null member are dropped.
 */
#include "math/Math_ScriptClassTables.h"

namespace Math {

namespace {

std::vector<ScriptClassTable>& Tables()
{
    static std::vector<ScriptClassTable> tables;
    return tables;
}

} // namespace

void AddScriptClassTable(const char* className, const luaL_Reg* methods)
{
    if (className && methods)
        Tables().push_back(ScriptClassTable{className, methods});
}

const std::vector<ScriptClassTable>& GetScriptClassTables() { return Tables(); }

} // namespace Math
