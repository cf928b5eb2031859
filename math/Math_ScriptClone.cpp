#include "math/Math_ScriptClone.h"

#include "core/Core_Object.h"
#include "core/Core_ScriptObjectRegistry.h"
#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <cstdint>

namespace {

// Registry keys: the table {charge -> true} of clones' charges, and where
// the handle of the clone just made waits for the caller.
const char kCharges[] = "Quillworks.CloneCharges";
const char kMadeClone[] = "Quillworks.MadeClone";
// Charged beside the object's own size: its scene node, collision and
// physics registrations and names live in blocks of their own (about 3 KiB
// for a camera's clone).
const std::size_t kCloneOverhead = 3 * 1024;
// Charges are walked for deleted objects once this many more are held.
const lua_Number kFirstSweep = 64;

struct CloneCharge {
    const Core::Object* object;
    std::uint64_t serial;
};

// Drops the charges of deleted objects from the table at -1; returns how
// many stay.
lua_Number SweepCharges(lua_State* L)
{
    lua_Number live = 0;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pop(L, 1);
        const CloneCharge* charge = static_cast<const CloneCharge*>(lua_touserdata(L, -1));
        if (charge && !Core::ScriptObjectRegistry::IsAlive(charge->object, charge->serial)) {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, -4);
        } else if (charge) {
            ++live;
        }
    }
    return live;
}

// Protected: charges the clone, then pushes its owning handle and stores it
// under kMadeClone. Allocates, so it may fail for memory.
int ChargeClone(lua_State* L)
{
    Core::Object* clone = static_cast<Core::Object*>(lua_touserdata(L, 1));
    lua_getfield(L, LUA_REGISTRYINDEX, kCharges);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kCharges);
    }
    const int charges = lua_gettop(L);
    // The count of charges held and the count at which to sweep, kept in
    // the table under the numbers 1 and 2.
    lua_rawgeti(L, charges, 1);
    lua_rawgeti(L, charges, 2);
    lua_Number held = lua_tonumber(L, -2);
    lua_Number sweepAt = lua_tonumber(L, -1);
    lua_pop(L, 2);
    if (held >= sweepAt) {
        held = SweepCharges(L);
        sweepAt = held * 2 > kFirstSweep ? held * 2 : kFirstSweep;
    }
    const int size = clone->GetSize();
    CloneCharge* charge = static_cast<CloneCharge*>(
        lua_newuserdata(L, sizeof(CloneCharge) + kCloneOverhead + static_cast<std::size_t>(size > 0 ? size : 0)));
    charge->object = clone;
    charge->serial = Core::ScriptObjectRegistry::Note(clone);
    lua_pushboolean(L, 1);
    lua_rawset(L, charges);
    lua_pushnumber(L, held + 1);
    lua_rawseti(L, charges, 1);
    lua_pushnumber(L, sweepAt);
    lua_rawseti(L, charges, 2);

    clone->PushToScript(L);
    if (lua_gettop(L) == charges)
        lua_pushnil(L);
    else
        Math::KeepScriptObject(L, clone);
    lua_setfield(L, LUA_REGISTRYINDEX, kMadeClone);
    return 0;
}

} // namespace

namespace Math {

void PushScriptClone(lua_State* L, Core::Object* clone)
{
    if (!clone) {
        lua_pushnil(L);
        return;
    }
    // Held here until the handle owns it: a clone that cannot be charged is
    // deleted again.
    clone->AddRef();
    if (lua_cpcall(L, &ChargeClone, clone) != 0) {
        clone->Release();
        lua_error(L);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kMadeClone);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kMadeClone);
    clone->Release();
}

} // namespace Math
