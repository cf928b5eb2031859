#ifndef QUILL_CORE_OBJECT_H
#define QUILL_CORE_OBJECT_H

#include "core/Core_Base.h"

struct lua_State;
namespace Lua {
class LuaScript;
}

namespace Core {

class File;
class Object;

// Pushes `object` onto the script stack as a one-pointer userdata carrying the
// metatable registered under `metatableName`. Installed by the script
// component; without it nothing is pushed.
typedef void (*ScriptPushFunction)(lua_State* state, Object* object, const char* metatableName);

// Base of every shared, saved, replicated or scripted engine object: an
// intrusive, non-atomic reference count and eight virtual operations that
// derived classes keep first and in this order.
class Object : public Base {
public:
    Object() : m_refCount(0) {}
    // A copy is a new object: it never takes over the count.
    Object(const Object&) : Base(), m_refCount(0) {}
    Object& operator=(const Object&) { return *this; }

    virtual Lua::LuaScript* GetScript();
    virtual void PushToScript(lua_State* state);
    virtual ~Object();
    virtual Object* Clone() const;
    virtual void Save(File* file);
    virtual void Load(File* file);
    virtual const char* GetClassName() const;
    virtual int GetSize() const;

    void AddRef() { ++m_refCount; }
    // Decrement; the object is deleted when the count reaches 0.
    void Release()
    {
        if (--m_refCount == 0)
            delete this;
    }
    int GetRefCount() const { return m_refCount; }

    static void SetScriptPushFunction(ScriptPushFunction function);
    static void PushUserdata(lua_State* state, Object* object, const char* metatableName);

private:
    // A file hands a loaded object back with the count it had before the
    // file held it, possibly 0.
    friend class File;

    int m_refCount;
};

} // namespace Core

#endif
