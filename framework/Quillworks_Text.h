#ifndef QUILL_QUILLWORKS_TEXT_H
#define QUILL_QUILLWORKS_TEXT_H

#include "engine/Engine_Text.h"
#include "framework/Quillworks_GameObject.h"

namespace Quillworks {

// A game object showing a string in a bitmap font: one engine text under the
// object's node, with the font from the application's font cache.
class Text : public GameObject {
public:
    // An empty string in the default font: what loading starts from.
    Text();
    // `fontPath` names the font without endings, as the cache takes it
    // (for instance dir + "\\Resources\\Fonts\\F\\F").
    Text(const Core::String& text, const Core::String& fontPath);
    Text(const Text& other);
    ~Text() override;

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;
    void NetworkSave(Core::File* file) override;
    void NetworkLoad(Core::File* file) override;
    void NetworkSyncSend(Core::File* file) override;
    void NetworkSyncReceive(Core::File* file) override;
    void ScriptUpdate(float dt) override;
    void ApplyRenderState(float dt) override;

    // A new engine text with that font in place of the current one.
    void Create(const Core::String& text, const Core::String& fontPath);
    void SetText(const Core::String& text);
    Core::String GetText() const;
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;

    const Core::Pointer<Engine::Text>& GetEngineText() const { return m_text; }

private:
    void AttachEngineText(Engine::Text* text);

    Core::Pointer<Engine::Text> m_text;
};

} // namespace Quillworks

#endif
