#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "framework/Quillworks_JukeBox.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_Color.h"

#include <vector>

namespace Quillworks {

// One screen of the game: an ordered list of layers, the viewports it is
// drawn through, a clear colour and an optional script. The game runs its
// passes every frame; game levels derive from it.
class Level : public Core::Object {
public:
    Level();
    explicit Level(lua_State* state);
    ~Level() override;

    Lua::LuaScript* GetScript() override;
    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    // Script hooks "OnStart", "OnEnd" and "Update" (dt).
    virtual void OnStart();
    virtual void OnEnd();
    virtual void ScriptUpdate(float dt);

    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }

    // ---- layers ----
    // Numbers the layer, appends it and hangs its node under the scene graph.
    void AddLayer(Layer* layer);
    unsigned int GetLayersCount() const { return static_cast<unsigned int>(m_layers.size()); }
    Layer* GetLayer(unsigned int index) const;
    Layer* GetLayerByName(const Core::String& name) const;

    // ---- viewports ----
    void AddViewport(Viewport* viewport);
    void RemoveViewport(Viewport* viewport);
    unsigned int GetViewportsCount() const { return static_cast<unsigned int>(m_viewports.size()); }
    Viewport* GetViewport(unsigned int index) const;
    Viewport* GetViewportByName(const Core::String& name) const;

    // ---- music ----
    // Gives the level a juke box over these tracks (replacing any other);
    // the level updates it after its layers.
    JukeBox* CreateJukeBox(const std::vector<Core::String>& paths);
    // Gives the level this juke box; music of the one it replaces stops.
    JukeBox* CreateJukeBox(JukeBox* jukeBox);
    JukeBox* GetJukeBox() const { return m_jukeBox.Get(); }

    // ---- clearing ----
    void SetClearBackBuffer(bool clear) { m_clearBackBuffer = clear; }
    bool GetClearBackBuffer() const { return m_clearBackBuffer; }
    void SetClearColor(const Math::Color& color) { m_clearColor = color; }
    const Math::Color& GetClearColor() const { return m_clearColor; }

    // ---- objects ----
    void GetGameObjects(std::vector<GameObject*>& out) const;
    void GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& out) const;

    // ---- passes ----
    void Update(float dt);
    void PostUpdate1(float dt);
    void PostUpdate2(float dt);
    void UpdateTransforms();
    void Render(float dt);
    void EndGameObjects();
    // Releases every layer and drops layers, viewports and the script. Runs once.
    void Cleanup();
    bool IsCleanedUp() const { return m_cleanedUp; }

    // ---- script ----
    void SetScriptFile(const Core::String& file) { m_scriptFile = file; }
    const Core::String& GetScriptFile() const { return m_scriptFile; }
    void RunScript();
    // Takes one reference; released at clean-up.
    void AddManagedObject(Core::Object* object, const Core::String& name);

private:
    bool ScriptReady() const;

    Lua::LuaScript* m_script;
    std::vector<Core::Pointer<Core::Object>> m_managedObjects;
    std::vector<Core::String> m_managedNames;
    Core::String m_scriptFile;
    std::vector<Core::Pointer<Layer>> m_layers;
    std::vector<Core::Pointer<Viewport>> m_viewports;
    Core::Pointer<JukeBox> m_jukeBox;
    Math::Color m_clearColor;
    Core::String m_name;
    bool m_cleanedUp;
    bool m_clearBackBuffer;
};

} // namespace Quillworks
