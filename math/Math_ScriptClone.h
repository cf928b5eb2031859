#pragma once

struct lua_State;

namespace Core {
class Object;
}

namespace Math {

// Hands an engine object that a script made (a clone) to the script: the
// handle pushed on L owns a reference to it, and the object is charged to
// the scripts' memory for as long as it lives, wherever it is kept later (a
// layer, another object): a block of its size stays allocated in L until
// the object is deleted. When the scripts' memory is full the clone is
// released again and a memory error is raised in L. A null clone pushes
// nil. Call it only from a function that a script called.
void PushScriptClone(lua_State* L, Core::Object* clone);

} // namespace Math
