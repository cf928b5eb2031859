#pragma once

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <vector>

namespace Quillworks {

// Decides where a new particle starts and in which direction it leaves.
// By itself it asks its script; the geometric kinds answer from their
// shape. Positions are in the particle system's own space.
class ParticleEmitter : public Core::Object {
public:
    // Asks a running script's "GetPositionAndDirection" (time) for a point
    // and a direction; false leaves the outputs alone. Installed by the
    // script component.
    typedef bool (*PositionScriptHook)(Lua::LuaScript* script, float time, Math::Point2D& position,
                                       Math::Vector2D& direction);
    static void SetPositionScriptHook(PositionScriptHook hook);

    ParticleEmitter();
    // Copies the settings; a clone's script state is made by Clone.
    ParticleEmitter(const ParticleEmitter& other);
    ~ParticleEmitter() override;

    Lua::LuaScript* GetScript() override { return m_script; }
    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    virtual void GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction);
    virtual void Update(float dt);

    // The script's file name under the resources' Scripts folder.
    void SetScript(const Core::String& file) { m_scriptFile = file; }
    const Core::String& GetScriptFile() const { return m_scriptFile; }
    void RunScript();
    // Takes one reference; the emitter lets it go when it is destroyed.
    void AddManagedObject(Core::Object* object, const Core::String& name);
    int GetManagedObjectsCount() const { return static_cast<int>(m_managedObjects.size()); }

    bool IsScriptEnabled() const { return m_scriptEnabled; }
    bool IsScriptStarted() const { return m_scriptStarted; }
    bool IsScriptCopied() const { return m_scriptCopied; }

protected:
    const char* ScriptName() const;
    // The clone's script state (after the kind's copy constructor).
    void CloneScriptFrom(const ParticleEmitter& source);

private:
    bool ScriptRunning() const;

    std::vector<Core::Pointer<Core::Object>> m_managedObjects;
    std::vector<Core::String> m_managedNames;
    bool m_scriptCopied;
    // Restarts the script when loaded.
    bool m_scriptStarted;
    Lua::LuaScript* m_scriptSource;
    Lua::LuaScript* m_script;
    Core::String m_scriptFile;
    bool m_scriptEnabled;
};

} // namespace Quillworks
