/*
 * Runs one level: an ordered list of layers whose scene nodes hang under the engine's scene graph,
 * the viewports it is drawn through, an optional juke box, and a script with its managed objects.
 * The game drives it each frame through passes that walk layers or viewports in order. Update
 * covers the script hook, the layers, the sound listener and the music; PostUpdate1, PostUpdate2,
 * UpdateTransforms and Render follow. Save and Load handle the same fields in the same order, then
 * sprite collision results, then, for a named script, a managed-object block applied after the
 * script is rerun. Cleanup tears everything down once, and the destructor calls it.
 */
#include "framework/Quillworks_Level.h"

#include "framework/Quillworks_CloneGraph.h"
#include "framework/Quillworks_ManagedBlock.h"
#include "core/Core_Path.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_SceneGraph.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_ScriptHost.h"
#include "framework/Quillworks_SoundEngineAccess.h"
#include "framework/Quillworks_Sprite.h"
#include "math/Math_Vector3D.h"
#include "sound/Sound_SoundEngine.h"

#include <algorithm>

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Level, "Quillworks::Level")

Level::Level()
    : m_script(nullptr), m_clearColor(0.0f, 0.0f, 0.0f, 1.0f), m_cleanedUp(false), m_clearBackBuffer(false)
{
}

// The state is unused; this builds the same empty level as the default constructor.
Level::Level(lua_State* state) : Level()
{
    (void)state;
}

Level::~Level()
{
    // Cleanup checks m_cleanedUp, so after an earlier explicit call this does nothing.
    Cleanup();
}

Lua::LuaScript* Level::GetScript()
{
    return m_script;
}

void Level::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "Level");
}

int Level::GetSize() const
{
    // sizeof(*this) here is the size of Level, so a derived level that does not override this
    // reports Level's size.
    return static_cast<int>(sizeof(*this));
}

bool Level::ScriptReady() const
{
    ScriptHost* host = GetScriptHost();
    // Every script hook goes through this check: with no host, no script, or a script still
    // waiting, the hook is silently skipped.
    return host && m_script && !host->IsWaiting(m_script);
}

void Level::OnStart()
{
    if (ScriptReady())
        GetScriptHost()->CallHook(m_script, "OnStart");
}

void Level::OnEnd()
{
    if (ScriptReady())
        GetScriptHost()->CallHook(m_script, "OnEnd");
}

void Level::ScriptUpdate(float dt)
{
    if (ScriptReady())
        GetScriptHost()->CallHook(m_script, "Update", static_cast<double>(dt));
}

// ---- layers and viewports ----

void Level::AddLayer(Layer* layer)
{
    if (!layer)
        return;
    // The index is the list length before the push, so the first layer gets 0 and layer i sits at
    // m_layers[i], as long as layers are only appended.
    layer->SetIndex(static_cast<int>(m_layers.size()));
    m_layers.push_back(Core::Pointer<Layer>(layer));
    EngineAccess* game = EngineAccess::GetCurrent();
    // Without a current engine or scene graph the layer is still kept, but its node is not
    // attached here.
    if (game && game->GetSceneGraph())
        game->GetSceneGraph()->AddChild(Core::Pointer<Engine::Node>(layer->GetNode().Get()));
}

Layer* Level::GetLayer(unsigned int index) const
{
    // An out-of-range index gives null rather than failing.
    return index < m_layers.size() ? m_layers[index].Get() : nullptr;
}

Layer* Level::GetLayerByName(const Core::String& name) const
{
    // When names repeat, the earliest layer wins.
    for (const Core::Pointer<Layer>& layer : m_layers)
        if (layer->GetName() == name)
            return layer.Get();
    return nullptr;
}

void Level::AddViewport(Viewport* viewport)
{
    if (!viewport)
        return;
    // A viewport already held is ignored, so each viewport renders only once per frame.
    for (const Core::Pointer<Viewport>& held : m_viewports)
        if (held.Get() == viewport)
            return;
    m_viewports.push_back(Core::Pointer<Viewport>(viewport));
}

void Level::RemoveViewport(Viewport* viewport)
{
    if (!viewport)
        return;
    // Returns right after erasing, because erase invalidates the iterator and only the first match
    // needs removing.
    for (std::vector<Core::Pointer<Viewport>>::iterator it = m_viewports.begin(); it != m_viewports.end(); ++it) {
        if (it->Get() == viewport) {
            m_viewports.erase(it);
            return;
        }
    }
}

Viewport* Level::GetViewport(unsigned int index) const
{
    return index < m_viewports.size() ? m_viewports[index].Get() : nullptr;
}

Viewport* Level::GetViewportByName(const Core::String& name) const
{
    for (const Core::Pointer<Viewport>& viewport : m_viewports)
        if (viewport->GetName() == name)
            return viewport.Get();
    return nullptr;
}

// ---- objects ----

void Level::GetGameObjects(std::vector<GameObject*>& out) const
{
    // Results are appended layer by layer, so objects come in layer order, matching the order Save
    // and Load walk sprites in.
    out.clear();
    std::vector<GameObject*> part;
    for (const Core::Pointer<Layer>& layer : m_layers) {
        layer->GetGameObjects(part);
        out.insert(out.end(), part.begin(), part.end());
    }
}

void Level::GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& out) const
{
    out.clear();
    std::vector<GameObject*> part;
    for (const Core::Pointer<Layer>& layer : m_layers) {
        layer->GetGameObjectsByName(name, part);
        out.insert(out.end(), part.begin(), part.end());
    }
}

// ---- passes ----

void Level::Update(float dt)
{
    // The script's Update hook runs before any layer updates.
    ScriptUpdate(dt);
    // Indexed: a layer's objects may not add layers, but the list is read
    // afresh so that nothing walks a moved vector.
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        // The layer is held through its own pointer copy rather than a reference into the vector,
        // so reallocation of m_layers cannot leave it dangling mid-update.
        Core::Pointer<Layer> layer = m_layers[i];
        layer->Update(dt);
    }
    // A listener camera in no layer has no depth to give: the listener stays.
    Camera* listener = Camera::GetActiveListener();
    ::Sound::SoundEngine* sound = GetFrameworkSoundEngine();
    // The position takes x and y from the camera and z from its layer's z order. For example, a
    // camera at (10, 20) in a layer with z order 3 gives (10, 20, 3).
    if (listener && listener->GetLayer() && sound)
        sound->SetListenerPosition(
            Math::Vector3D(listener->GetPositionX(), listener->GetPositionY(), listener->GetLayer()->GetZOrder()));
    if (m_jukeBox)
        m_jukeBox->Update(dt);
}

JukeBox* Level::CreateJukeBox(const std::vector<Core::String>& paths)
{
    // The new juke box over these paths becomes the level's, and the level's pointer holds it.
    m_jukeBox = new JukeBox(paths);
    return m_jukeBox.Get();
}

JukeBox* Level::CreateJukeBox(JukeBox* jukeBox)
{
    // Nothing would update or stop the old one's voice again.
    if (m_jukeBox && m_jukeBox.Get() != jukeBox)
        m_jukeBox->StopMusic();
    // Passing the current juke box keeps its music going. Passing null leaves the level with none.
    m_jukeBox = jukeBox;
    return m_jukeBox.Get();
}

void Level::PostUpdate1(float dt)
{
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->PostUpdate1(dt);
}

void Level::PostUpdate2(float dt)
{
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->PostUpdate2(dt);
}

void Level::UpdateTransforms()
{
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->UpdateTransforms();
}

void Level::Render(float dt)
{
    EngineAccess* game = EngineAccess::GetCurrent();
    Engine::SceneGraph* scene = game ? game->GetSceneGraph() : nullptr;
    // With no current engine or scene graph, nothing is drawn.
    if (!scene)
        return;
    // The view count is set first, then view i is made current before viewport i draws, so views
    // and viewports match by index.
    scene->SetViewCount(static_cast<int>(m_viewports.size()));
    for (std::size_t i = 0; i < m_viewports.size(); ++i) {
        scene->SetCurrentView(static_cast<int>(i));
        m_viewports[i]->Render(dt);
    }
}

void Level::EndGameObjects()
{
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->EndGameObjects();
}

void Level::Cleanup()
{
    // The guard makes repeated calls harmless, which matters because the destructor always calls
    // this.
    if (m_cleanedUp)
        return;
    // Each layer is released before the list drops its pointers.
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->ReleaseLayer();
    m_layers.clear();
    m_viewports.clear();
    if (m_jukeBox) {
        m_jukeBox->StopMusic();
        m_jukeBox.Reset();
    }
    EngineAccess* game = EngineAccess::GetCurrent();
    // Clears every child of the scene graph, which undoes the nodes AddLayer attached.
    if (game && game->GetSceneGraph())
        game->GetSceneGraph()->RemoveAllChildren();
    if (m_script) {
        // The script is destroyed through the host when one exists. The pointer is cleared either
        // way.
        if (ScriptHost* host = GetScriptHost())
            host->DestroyScript(m_script);
        m_script = nullptr;
    }
    // The managed objects' references and their names are dropped together, keeping the two lists
    // the same length.
    m_managedObjects.clear();
    m_managedNames.clear();
    m_cleanedUp = true;
}

// ---- script ----

void Level::RunScript()
{
    ScriptHost* host = GetScriptHost();
    if (!host)
        return;
    // An existing script is reused; one is created only on the first run.
    if (!m_script)
        m_script = host->CreateScript();
    if (!m_script)
        return;
    // "self" is set before the file loads, so the script body can already reach the level.
    host->SetGlobalObject(m_script, "self", this);
    // For example, the file "intro.lua" loads from the game directory plus
    // \Resources\Scripts\intro.lua.
    host->LoadFile(m_script, GetGameDirectory() + "\\Resources\\Scripts\\" + m_scriptFile);
    // Like every hook, not while the body waits.
    if (!host->IsWaiting(m_script))
        host->CallHook(m_script, "Constructor");
}

void Level::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // When ChargeEntry refuses, nothing is recorded and no reference is taken.
    if (!CloneGraph::ChargeEntry(this, name))
        return;
    // The object and its name are pushed together so the two vectors stay aligned by index.
    m_managedObjects.push_back(Core::Pointer<Core::Object>(object));
    m_managedNames.push_back(name);
}

// ---- file ----

void Level::Save(Core::File* file)
{
    Core::File& f = *file;
    // Load reads these fields in exactly this order, so the two must change together.
    f << m_layers << m_viewports << m_clearColor << m_name;
    f.WriteObject(m_jukeBox.Get());
    f << m_cleanedUp << m_clearBackBuffer;
    // The managed objects' block follows only a named script.
    const bool scripted = m_script && !m_scriptFile.empty();
    // An empty name is written when there is no script; Load reads it as no script and stops
    // before the block.
    f << (scripted ? m_scriptFile : Core::String());
    std::vector<GameObject*> objects;
    GetGameObjects(objects);
    // Sprite collision results follow in GetGameObjects order, and Load walks its own objects in
    // the same order.
    for (GameObject* object : objects)
        if (Sprite* sprite = dynamic_cast<Sprite*>(object))
            sprite->SaveCollisionResults(file);
    if (scripted) {
        // The block is written even when the script is not ready, in which case it carries no
        // bodies. The Save hook runs after the block.
        const bool ready = ScriptReady();
        ManagedBlock::Write(file, m_managedObjects, ready);
        if (ready)
            GetScriptHost()->CallHook(m_script, "Save");
    }
}

void Level::Load(Core::File* file)
{
    Core::File& f = *file;
    // Layers are read into a local list and added one by one, so each is renumbered and attached
    // to the scene graph; null entries are skipped.
    std::vector<Core::Pointer<Layer>> layers;
    f >> layers;
    // A failure here stops the load before any other field changes.
    if (f.Failed())
        return;
    for (const Core::Pointer<Layer>& layer : layers)
        if (layer)
            AddLayer(layer.Get());
    f >> m_viewports;
    f >> m_clearColor >> m_name;
    m_jukeBox = f.ReadObjectAs<JukeBox>();
    f >> m_cleanedUp >> m_clearBackBuffer >> m_scriptFile;
    // A stored script name must pass Core::IsPlainName. Any other name fails the read before a
    // script path is built from it.
    if (!m_scriptFile.empty() && !Core::IsPlainName(m_scriptFile))
        f.MarkFailed();
    if (f.Failed())
        return;
    std::vector<GameObject*> objects;
    GetGameObjects(objects);
    for (GameObject* object : objects)
        if (Sprite* sprite = dynamic_cast<Sprite*>(object))
            sprite->LoadCollisionResults(file);
    if (f.Failed())
        return;
    // With no script name, Save wrote no block, so there is nothing more to read.
    if (m_scriptFile.empty())
        return;
    // The block's bytes are taken from the file first and applied only after the rerun script has
    // added its managed objects again.
    ManagedBlock block;
    if (!block.Read(file))
        return;
    RunScript();
    // A script left waiting keeps the block unread, and the Load hook is not called.
    if (ScriptReady()) {
        block.Apply(file, m_managedObjects);
        GetScriptHost()->CallHook(m_script, "Load");
    }
}

} // namespace Quillworks
