#include "framework/Quillworks_Text.h"

#include "core/Core_Path.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObjectRegistry.h"
#include "engine/Engine_FontCache.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_ScriptHost.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Text, "Quillworks::Text")

namespace {

// What drawing a text keeps: charged to the scripts' memory while a script
// runs, with what the text's string itself was charged where a script gave it.
std::size_t DrawnBytes(const Core::String& text)
{
    return text.size() * Engine::Text::kDrawnBytesPerCharacter;
}

} // namespace

Text::Text() { Create(Core::String(), Core::String()); }

Text::Text(const Core::String& text, const Core::String& fontPath) { Create(text, fontPath); }

Text::Text(const Text& other) : GameObject(other)
{
    if (other.m_text) {
        AttachEngineText(static_cast<Engine::Text*>(other.m_text->Clone()));
        // The copy draws quads of its own. Refused, the run ends with the
        // memory error, and the copy with it.
        Core::ScriptObjectRegistry::ChargeField(this, &m_text, DrawnBytes(GetText()));
    }
    if (IsScriptEnabled() && GetScript()) {
        ScriptHost* host = GetScriptHost();
        if (host && !host->IsWaiting(GetScript()))
            host->CallHook(GetScript(), "OnClone", const_cast<Text*>(&other));
    }
}

Text::~Text() {}

void Text::AttachEngineText(Engine::Text* text)
{
    if (m_text)
        GetNode()->RemoveChild(Core::Pointer<Engine::Node>(m_text.Get()));
    m_text = text;
    if (m_text)
        GetNode()->AddChild(Core::Pointer<Engine::Node>(m_text.Get()));
}

void Text::Create(const Core::String& text, const Core::String& fontPath)
{
    Engine::Text* engineText = new (__FILE__, __LINE__) Engine::Text(text, false);
    // The cache loads each path once; the empty path is its default font.
    engineText->SetFont(Engine::GetBitmapFont(fontPath));
    AttachEngineText(engineText);
}

void Text::PushToScript(lua_State* state) { Core::Object::PushUserdata(state, this, "Text"); }

Core::Object* Text::Clone() const { return new (__FILE__, __LINE__) Text(*this); }

int Text::GetSize() const { return static_cast<int>(sizeof(*this)); }

void Text::ScriptUpdate(float dt) { GameObject::ScriptUpdate(dt); }

void Text::ApplyRenderState(float)
{
    if (!m_text)
        return;
    m_text->SetModulationColor(GetModulationColor());
    m_text->SetOpacity(GetOpacity());
}

void Text::SetText(const Core::String& text)
{
    if (m_text && Core::ScriptObjectRegistry::ChargeField(this, &m_text, DrawnBytes(text)))
        m_text->SetText(text);
}

Core::String Text::GetText() const { return m_text ? m_text->GetText() : Core::String(); }

void Text::SetHUDObject(bool hud)
{
    if (m_text)
        m_text->SetHUDObject(hud);
}

bool Text::IsHUDObject() const { return m_text && m_text->IsHUDObject(); }

void Text::Save(Core::File* file)
{
    GameObject::Save(file);
    Core::String fontPath;
    if (m_text && m_text->GetFont())
        fontPath = m_text->GetFont()->GetPath();
    // The font's folder name, after the last separator of either kind: a
    // path written with '/' would otherwise save a name no load takes.
    const std::size_t slash = fontPath.find_last_of("\\/");
    *file << GetText() << (slash == Core::String::npos ? fontPath : Core::String(fontPath.substr(slash + 1)))
          << IsHUDObject();
}

void Text::Load(Core::File* file)
{
    GameObject::Load(file);
    Core::String text;
    Core::String fontName;
    bool hud = false;
    *file >> text >> fontName >> hud;
    // The name comes from a file: only a font folder inside the fonts folder.
    if (!fontName.empty() && !Core::IsPlainName(fontName))
        file->MarkFailed();
    if (file->Failed())
        return;
    SetText(text);
    Core::String path;
    if (!fontName.empty())
        path = GetGameDirectory() + "\\Resources\\Fonts\\" + fontName + "\\" + fontName;
    if (m_text)
        m_text->SetFont(Engine::GetBitmapFont(path));
    SetVisible(GetVisible());
    SetHUDObject(hud);
}

void Text::NetworkSave(Core::File* file)
{
    GameObject::NetworkSave(file);
    *file << GetText();
}

void Text::NetworkLoad(Core::File* file)
{
    GameObject::NetworkLoad(file);
    Core::String text;
    *file >> text;
    if (!file->Failed())
        SetText(text);
}

void Text::NetworkSyncSend(Core::File* file)
{
    GameObject::NetworkSyncSend(file);
    *file << GetText() << IsHUDObject();
}

void Text::NetworkSyncReceive(Core::File* file)
{
    GameObject::NetworkSyncReceive(file);
    Core::String text;
    bool hud = false;
    *file >> text >> hud;
    if (file->Failed())
        return;
    SetText(text);
    SetHUDObject(hud);
}

} // namespace Quillworks
