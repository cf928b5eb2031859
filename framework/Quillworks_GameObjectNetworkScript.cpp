// The game object's script methods of the network: the devices that steer
// it, and the values its script adds to the record being sent or read.

#include "core/Core_File.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_ObjectScriptMethods.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <cstring>
#include <string>

namespace Quillworks {

namespace {

GameObject* Self(lua_State* L)
{
    return Math::CheckScriptObject<GameObject>(L, 1);
}

int PushObject(lua_State* L, Core::Object* object)
{
    if (!object)
        return 0;
    object->PushToScript(L);
    return 1;
}

int GetNetworkKeyboard(lua_State* L)
{
    return PushObject(L, Self(L)->GetNetworkKeyboard());
}

int GetNetworkMouse(lua_State* L)
{
    return PushObject(L, Self(L)->GetNetworkMouse());
}

double NumberField(lua_State* L, int table, const char* name)
{
    lua_getfield(L, table, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

void WriteTable(lua_State* L, int index, Core::File& file)
{
    lua_getfield(L, index, "className");
    const std::string className = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    file << "ttable" << className;
    if (className == "Point2D" || className == "Vector2D")
        file << NumberField(L, index, "X") << NumberField(L, index, "Y");
    else if (className == "Color")
        file << NumberField(L, index, "R") << NumberField(L, index, "G") << NumberField(L, index, "B")
             << NumberField(L, index, "A");
}

// obj:SaveNetworkData(values...): appends a count and each value, tagged by
// its type, to the record the network layer is writing for the object.
// Nothing outside such a record.
int SaveNetworkData(lua_State* L)
{
    GameObject* self = Self(L);
    Core::File* file = self->GetNetworkStream();
    const int top = lua_gettop(L);
    if (!file || top < 2)
        return 0;
    *file << static_cast<unsigned int>(top - 1);
    for (int i = 2; i <= top; ++i) {
        switch (lua_type(L, i)) {
        case LUA_TBOOLEAN:
            *file << "tbool" << (lua_toboolean(L, i) != 0);
            break;
        case LUA_TLIGHTUSERDATA:
            *file << "tldata";
            break;
        case LUA_TNUMBER:
            *file << "tnum" << static_cast<double>(lua_tonumber(L, i));
            break;
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, i, &length);
            *file << "string" << Core::String(text, length);
            break;
        }
        case LUA_TTABLE:
            WriteTable(L, i, *file);
            break;
        case LUA_TFUNCTION:
            *file << "tfun";
            break;
        case LUA_TUSERDATA:
            *file << "tuser";
            break;
        case LUA_TTHREAD:
            // Counted like every value, so it must carry a tag too.
            *file << "tthread";
            break;
        default:
            *file << "nil";
            break;
        }
    }
    return 0;
}

// Pushes one entry; false when the record is damaged or has an unknown tag.
// Entries that cannot travel (functions, userdata, threads, tables of
// other classes) arrive as nil, so later values keep their positions.
bool ReadEntry(lua_State* L, Core::File& file)
{
    std::string tag;
    file >> tag;
    if (file.Failed())
        return false;
    if (tag == "nil" || tag == "tldata" || tag == "tfun" || tag == "tuser" || tag == "tthread") {
        lua_pushnil(L);
    } else if (tag == "tbool") {
        bool value = false;
        file >> value;
        lua_pushboolean(L, value ? 1 : 0);
    } else if (tag == "tnum") {
        double value = 0.0;
        file >> value;
        lua_pushnumber(L, value);
    } else if (tag == "string") {
        std::string text;
        file >> text;
        lua_pushlstring(L, text.data(), text.size());
    } else if (tag == "ttable") {
        std::string className;
        file >> className;
        double v[4] = {0.0, 0.0, 0.0, 0.0};
        if (className == "Point2D" || className == "Vector2D") {
            file >> v[0] >> v[1];
            const Math::Vector2D xy(static_cast<float>(v[0]), static_cast<float>(v[1]));
            if (className == "Point2D")
                Math::PushPoint2D(L, Math::Point2D(xy));
            else
                Math::PushVector2D(L, xy);
        } else if (className == "Color") {
            file >> v[0] >> v[1] >> v[2] >> v[3];
            Math::PushColor(L, static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                      static_cast<float>(v[3]));
        } else {
            lua_pushnil(L);
        }
    } else {
        return false;
    }
    if (file.Failed()) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// obj:LoadNetworkData() -> the values SaveNetworkData wrote, read from the
// record the network layer is reading for the object. The count comes from
// a peer: it is held to what the record can hold, and what is returned is
// what was read.
int LoadNetworkData(lua_State* L)
{
    GameObject* self = Self(L);
    Core::File* file = self->GetNetworkStream();
    if (!file)
        return 0;
    std::uint32_t count = 0;
    // Every entry has at least its tag's length.
    if (!file->ReadCount(count, sizeof(std::uint32_t)))
        return 0;
    int pushed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        luaL_checkstack(L, 2, "too many network values");
        if (!ReadEntry(L, *file))
            break;
        ++pushed;
    }
    return pushed;
}

const luaL_Reg kMethods[] = {
    {"GetNetworkKeyboard", GetNetworkKeyboard},
    {"GetNetworkMouse", GetNetworkMouse},
    {nullptr, nullptr},
};

const luaL_Reg kDataMethods[] = {
    {"SaveNetworkData", SaveNetworkData},
    {"LoadNetworkData", LoadNetworkData},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetGameObjectNetworkScriptMethods()
{
    return kMethods;
}

const luaL_Reg* GetNetworkDataScriptMethods()
{
    return kDataMethods;
}

} // namespace Quillworks
