#pragma once
#include "core/Core_Pointer.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_TexturingState.h"

namespace GUI {

// How the GUI draws its textured quads: modulated by the item's colour,
// alpha-blended, fully transparent texels skipped, depth-tested without
// writing depth, unlit. The texture filter can be changed afterwards.
class ImageEffect : public Renderer::Effect {
public:
    ImageEffect();
    ~ImageEffect() override;

    // 0 nearest, 1 linear. Takes effect through ApplyParameters.
    void SetFilterMode(int mode) { filterMode = mode; }
    int GetFilterMode() const { return filterMode; }
    // Copies the filter mode into the pass's texture state.
    void ApplyParameters();
    void UpdateStates() override { ApplyParameters(); }

    const Core::Pointer<Renderer::TextureUnit0State>& GetTextureState() const { return textureState; }

private:
    int filterMode;
    Core::Pointer<Renderer::TextureUnit0State> textureState;
};

} // namespace GUI
