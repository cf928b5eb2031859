/*
 * Runs an optional per-emitter script and keeps the objects that script hands over, each under a
 * global name. RunScript creates the script, binds "self", loads the source's chunk or else the
 * named file, and calls "Constructor". After that, GetPositionAndDirection asks the file-wide
 * hook, and Update calls the script's "Update". Clone copies the settings, then builds the clone's
 * script from the source's script: each managed object is cloned, bound under its name, and the
 * source is passed to "OnClone". Save writes four flags and, only for an enabled started script,
 * the managed block. Load reads these back, restarts the script, and applies the block.
 */
#include "framework/Quillworks_ParticleEmitter.h"

#include "framework/Quillworks_ManagedBlock.h"
#include "framework/Quillworks_CloneGraph.h"
#include "core/Core_Path.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_ScriptHost.h"
#include "pal/PAL_Executable.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(ParticleEmitter, "Quillworks::ParticleEmitter")

namespace {
// Shared by every emitter; while it is null, positions and directions are left as the caller
// passed them.
ParticleEmitter::PositionScriptHook s_positionHook = nullptr;
}

void ParticleEmitter::SetPositionScriptHook(PositionScriptHook hook)
{
    s_positionHook = hook;
}

// No script and not enabled, so ScriptRunning stays false until RunScript succeeds.
ParticleEmitter::ParticleEmitter()
    : m_scriptCopied(false), m_scriptStarted(false), m_scriptSource(nullptr), m_script(nullptr),
      m_scriptEnabled(false)
{
}

// Managed objects are owned once: a copy starts without them (its script,
// if any, receives clones of them in CloneScriptFrom).
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Core::Object(other), m_scriptCopied(false), m_scriptStarted(other.m_scriptStarted),
      m_scriptSource(nullptr), m_script(nullptr), m_scriptFile(other.m_scriptFile),
      m_scriptEnabled(other.m_scriptEnabled)
{
}

ParticleEmitter::~ParticleEmitter()
{
    // The managed references are dropped first, then the script; with no host the script pointer
    // is only cleared.
    m_managedObjects.clear();
    m_managedNames.clear();
    if (m_script) {
        if (ScriptHost* host = GetScriptHost())
            host->DestroyScript(m_script);
        m_script = nullptr;
    }
}

const char* ParticleEmitter::ScriptName() const
{
    // "Quillworks::PointEmitter" -> "PointEmitter"
    const char* name = GetClassName();
    // Returns a pointer into the class name itself, just past its last ':'; a name with no colon
    // comes back whole.
    const char* colon = name;
    for (const char* c = name; *c; ++c)
        if (*c == ':')
            colon = c + 1;
    return colon;
}

void ParticleEmitter::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, ScriptName());
}

Core::Object* ParticleEmitter::Clone() const
{
    // The copy constructor leaves m_script null; CloneScriptFrom then gives the copy a script of
    // its own or copies the graph without one.
    ParticleEmitter* copy = new ParticleEmitter(*this);
    copy->CloneScriptFrom(*this);
    return copy;
}

bool ParticleEmitter::ScriptRunning() const
{
    return m_scriptEnabled && m_script;
}

void ParticleEmitter::CloneScriptFrom(const ParticleEmitter& source)
{
    // The source's live script becomes the chunk the clone loads, not a script the clone shares.
    m_scriptSource = source.m_script;
    m_script = nullptr;
    m_scriptCopied = false;
    ScriptHost* host = GetScriptHost();
    // A script is made only when the copied enabled flag is set, a host exists, and CloneGraph
    // lets the managed names be copied.
    if (m_scriptEnabled && source.m_scriptSource && host && CloneGraph::MayCopyManaged(source.m_managedNames))
        m_script = host->CreateScript();
    // Without a script the graph copy gets an empty object list, so the clone keeps no managed
    // objects.
    if (!m_script) {
        CloneGraph::Copy(source, *this, CloneGraph::Objects(), CloneGraph::Take());
        return;
    }
    m_scriptCopied = true;
    // "self" is bound before the chunk is loaded into the new script.
    host->SetGlobalObject(m_script, "self", this);
    host->LoadChunk(m_script, m_scriptSource);
    // Names are copied first, so the callback can pair clone i with m_managedNames[i].
    m_managedNames = source.m_managedNames;
    const ParticleEmitter* from = &source;
    CloneGraph::Copy(
        source, *this, source.m_managedObjects,
        [this](std::size_t i, Core::Object* clone) {
            m_managedObjects.push_back(clone);
            ScriptHost* host = GetScriptHost();
            if (clone && host)
                host->SetGlobalObject(m_script, m_managedNames[i].c_str(), clone);
        },
        [this, from] {
            if (ScriptHost* host = GetScriptHost())
                host->CallHook(m_script, "OnClone", const_cast<ParticleEmitter*>(from));
        });
}

void ParticleEmitter::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // When ChargeEntry refuses, neither the object nor its name is kept, so the two lists stay the
    // same length.
    if (!CloneGraph::ChargeEntry(this, name))
        return;
    m_managedObjects.push_back(object);
    m_managedNames.push_back(name);
}

void ParticleEmitter::RunScript()
{
    ScriptHost* host = GetScriptHost();
    if (!host)
        return;
    // An existing script is reused, so a second call loads into the same script.
    if (!m_script)
        m_script = host->CreateScript();
    if (!m_script)
        return;
    host->SetGlobalObject(m_script, "self", this);
    // A clone first tries the source's chunk; with no chunk, or when it fails to load, the file
    // under the executable's Resources\Scripts folder is loaded.
    if (!m_scriptSource || !host->LoadChunk(m_script, m_scriptSource))
        host->LoadFile(m_script, Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Scripts\\" + m_scriptFile);
    host->CallHook(m_script, "Constructor");
    // Set only after "Constructor" ran; a missing host or a failed script creation leaves the flag
    // as it was.
    m_scriptEnabled = true;
}

void ParticleEmitter::GetPositionAndDirection(float time, Math::Point2D& position, Math::Vector2D& direction)
{
    if (ScriptRunning() && s_positionHook)
        s_positionHook(m_script, time, position, direction);
}

void ParticleEmitter::Update(float dt)
{
    if (!ScriptRunning())
        return;
    if (ScriptHost* host = GetScriptHost())
        host->CallHook(m_script, "Update", static_cast<double>(dt));
}

// The managed objects' block follows the four fields only while a started
// script runs.
void ParticleEmitter::Save(Core::File* file)
{
    *file << m_scriptEnabled << m_scriptFile << m_scriptCopied << m_scriptStarted;
    // Load repeats this test to know whether a block follows.
    if (!m_scriptEnabled || !m_scriptStarted)
        return;
    ScriptHost* host = GetScriptHost();
    // A script still waiting in the host writes its block as not ready and gets no "Save" call.
    const bool ready = m_script && host && !host->IsWaiting(m_script);
    ManagedBlock::Write(file, m_managedObjects, ready);
    if (ready)
        host->CallHook(m_script, "Save");
}

void ParticleEmitter::Load(Core::File* file)
{
    *file >> m_scriptEnabled >> m_scriptFile >> m_scriptCopied >> m_scriptStarted;
    // A loaded emitter has no chunk to copy, so RunScript loads the script from its file.
    m_scriptSource = nullptr;
    // A name that Core::IsPlainName rejects fails the file, and the early return below then keeps
    // that script from running.
    if (!m_scriptFile.empty() && !Core::IsPlainName(m_scriptFile))
        file->MarkFailed();
    if (file->Failed() || !m_scriptEnabled || !m_scriptStarted)
        return;
    ManagedBlock block;
    // The block is read before the empty-name check, so the file stays in step even when no script
    // will run.
    if (!block.Read(file) || m_scriptFile.empty())
        return;
    RunScript();
    ScriptHost* host = GetScriptHost();
    // Bodies are applied only to a ready script and only from a block its writer filled; otherwise
    // the block just read is dropped.
    if (!m_script || !host || host->IsWaiting(m_script) || block.Empty())
        return;
    block.Apply(file, m_managedObjects);
    host->CallHook(m_script, "Load");
}

} // namespace Quillworks
