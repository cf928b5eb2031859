#pragma once

struct lua_State;

namespace Core {
class Object;
}

namespace Math {

// Hands an engine object that a script made (a clone) to the script: the
// handle pushed on L owns a reference to it. What the clone holds was
// charged to the scripts' memory as it was made (Core::ScriptObjectRegistry),
// until it is deleted, wherever it is kept later (a layer, another object).
// When the handle cannot be made for want of memory the clone is released
// again and a memory error is raised in L. A null clone pushes nil. Call it
// only from a function that a script called.
void PushScriptClone(lua_State* L, Core::Object* clone);

} // namespace Math
