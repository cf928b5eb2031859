/*
 * Builds the GUI's image effect as one technique holding one pass, whose texture, depth, blending,
 * alpha-test and lighting states are all set here in the constructor. Afterwards only the texture
 * filter changes: ApplyParameters copies filterMode into the texture state that the effect keeps.
 */
#include "gui/Gui_ImageEffect.h"

#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_LightingState.h"

namespace GUI {

ImageEffect::ImageEffect() : filterMode(0)
{
    Core::Pointer<Renderer::Technique> technique(new Renderer::Technique());
    Core::Pointer<Renderer::Pass> pass(new Renderer::Pass());

    // Kept as a member as well as added to the pass, so that ApplyParameters can reach this same
    // state object later.
    textureState = new Renderer::TextureUnit0State();
    textureState->enabled = true;
    textureState->filter = filterMode;
    textureState->mode = 2;
    textureState->wrapS = 2;
    textureState->wrapT = 2;
    pass->AddState(Core::Pointer<Renderer::State>(textureState.Get()));

    Core::Pointer<Renderer::DepthBufferState> depth(new Renderer::DepthBufferState());
    depth->testEnabled = true;
    // Depth is tested but not written, so quads drawn later are not rejected by the depth of
    // earlier ones.
    depth->writeEnabled = false;
    pass->AddState(Core::Pointer<Renderer::State>(depth.Get()));

    Core::Pointer<Renderer::AlphaBlendingState> blending(new Renderer::AlphaBlendingState());
    blending->enabled = true;
    pass->AddState(Core::Pointer<Renderer::State>(blending.Get()));

    Core::Pointer<Renderer::AlphaTestingState> alphaTest(new Renderer::AlphaTestingState());
    alphaTest->reference = 0.0f;
    alphaTest->compareFunction = 6;
    alphaTest->enabled = true;
    pass->AddState(Core::Pointer<Renderer::State>(alphaTest.Get()));

    Core::Pointer<Renderer::LightingState> lighting(new Renderer::LightingState());
    lighting->ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
    lighting->localViewer = true;
    lighting->enabled = false;
    pass->AddState(Core::Pointer<Renderer::State>(lighting.Get()));

    // The technique is compiled only after the pass holds all its states.
    technique->AddPass(pass);
    technique->Compile();
    AddTechnique(technique);
}

ImageEffect::~ImageEffect() { textureState.Reset(); }

void ImageEffect::ApplyParameters()
{
    // This is null only after the destructor has reset it.
    if (textureState)
        textureState->filter = filterMode;
}

} // namespace GUI
