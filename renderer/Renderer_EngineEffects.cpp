/*
 * Builds the engine's standard effects, each from one pass of newly made states inside one
 * compiled technique. The file-local makers give each state kind the same settings wherever it is
 * used. Finish takes ownership of the effect, adds the technique and sets the blended flag. The
 * factories differ mainly in which states they add, in what order, and in the texture unit's mode,
 * filter and wrap.
 */
#include "renderer/Renderer_EngineEffects.h"

#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_CurrentColorState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_ParticleEffect.h"
#include "renderer/Renderer_TexturingState.h"

namespace Renderer {

namespace {

// The settings every standard effect gives the kinds it uses.
Core::Pointer<State> MakeDepthBuffer() {
  auto* s = new DepthBufferState();
  s->compareFunction = 1;
  s->testEnabled = true;
  // Unlike DepthBufferState's defaults, depth writes are off while the test stays on.
  s->writeEnabled = false;
  return Core::Pointer<State>(s);
}

// Returns the typed pointer so the particle effect can keep the same object it puts in its pass.
Core::Pointer<AlphaBlendingState> MakeAlphaBlending() {
  auto* s = new AlphaBlendingState();
  s->source = 6;
  s->destination = 7;
  s->enabled = true;
  return Core::Pointer<AlphaBlendingState>(s);
}

Core::Pointer<State> MakeAlphaTesting() {
  auto* s = new AlphaTestingState();
  s->compareFunction = 6;
  s->reference = 0.0f;
  s->enabled = true;
  return Core::Pointer<State>(s);
}

Core::Pointer<State> MakeLighting() {
  auto* s = new LightingState();
  s->ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
  s->localViewer = true;
  // Lighting stays off in every effect that uses this maker.
  s->enabled = false;
  return Core::Pointer<State>(s);
}

Core::Pointer<State> MakeCulling() {
  auto* s = new CullingState();
  s->face = 0;
  // Culling is off here, whereas CullingState's defaults turn it on.
  s->enabled = false;
  return Core::Pointer<State>(s);
}

Core::Pointer<State> MakeCurrentColor() {
  auto* s = new CurrentColorState();
  s->color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
  return Core::Pointer<State>(s);
}

// The same wrap applies to both texture axes; mode, filter and wrap are passed through unchanged.
Core::Pointer<State> MakeTextureUnit0(int mode, int filter, int wrap) {
  auto* s = new TextureUnit0State();
  s->enabled = true;
  s->mode = mode;
  s->filter = filter;
  s->wrapS = wrap;
  s->wrapT = wrap;
  return Core::Pointer<State>(s);
}

Core::Pointer<State> AsState(const Core::Pointer<AlphaBlendingState>& s) {
  // Wraps the same object, not a copy, so the pass and a typed holder share one state.
  return Core::Pointer<State>(s.Get());
}

Core::Pointer<Effect> Finish(Effect* effect, const Core::Pointer<Pass>& pass, bool blended) {
  Core::Pointer<Effect> result(effect);
  Core::Pointer<Technique> technique(new Technique());
  technique->AddPass(pass);
  technique->Compile();
  result->AddTechnique(technique);
  result->SetBlended(blended);
  return result;
}

}  // namespace

Core::Pointer<Effect> CreateDebugEffect() {
  Core::Pointer<Pass> pass(new Pass());
  pass->AddState(MakeDepthBuffer());
  pass->AddState(AsState(MakeAlphaBlending()));
  pass->AddState(MakeCulling());
  // Has no texture, lighting or alpha test; this, sprites and particles are the factories marked
  // blended.
  return Finish(new Effect(), pass, true);
}

Core::Pointer<Effect> CreateTextEffect() {
  Core::Pointer<Pass> pass(new Pass());
  pass->AddState(MakeTextureUnit0(2, 1, 0));
  pass->AddState(MakeDepthBuffer());
  pass->AddState(AsState(MakeAlphaBlending()));
  pass->AddState(MakeAlphaTesting());
  pass->AddState(MakeLighting());
  pass->AddState(MakeCulling());
  return Finish(new Effect(), pass, false);
}

Core::Pointer<Effect> CreateScreenTextEffect() {
  Core::Pointer<Pass> pass(new Pass());
  pass->AddState(MakeTextureUnit0(2, 0, 2));
  pass->AddState(MakeDepthBuffer());
  pass->AddState(AsState(MakeAlphaBlending()));
  pass->AddState(MakeAlphaTesting());
  pass->AddState(MakeLighting());
  // Uses the same states as the text effect minus culling, with filter 0 and wrap 2 on the texture
  // unit.
  return Finish(new Effect(), pass, false);
}

Core::Pointer<Effect> CreateScreenObjectEffect() {
  Core::Pointer<Pass> pass(new Pass());
  pass->AddState(MakeTextureUnit0(0, 1, 0));
  pass->AddState(MakeDepthBuffer());
  // Has only texturing and the depth state, with no blending, testing or culling.
  return Finish(new Effect(), pass, false);
}

Core::Pointer<Effect> CreateSpriteEffect() {
  Core::Pointer<Pass> pass(new Pass());
  pass->AddState(MakeCurrentColor());
  pass->AddState(MakeTextureUnit0(2, 1, 2));
  pass->AddState(MakeDepthBuffer());
  pass->AddState(AsState(MakeAlphaBlending()));
  pass->AddState(MakeAlphaTesting());
  pass->AddState(MakeLighting());
  pass->AddState(MakeCulling());
  return Finish(new Effect(), pass, true);
}

Core::Pointer<Effect> CreateParticleEffect() {
  ParticleEffect* effect = new ParticleEffect();
  // Held at once, since the raw pointer is still needed for ParticleEffect-only calls such as
  // SetBlendingState.
  Core::Pointer<Effect> keep(effect);
  Core::Pointer<Pass> pass(new Pass());
  pass->AddState(MakeCurrentColor());
  pass->AddState(MakeTextureUnit0(2, 1, 0));
  pass->AddState(MakeDepthBuffer());
  Core::Pointer<AlphaBlendingState> blending = MakeAlphaBlending();
  pass->AddState(AsState(blending));
  // The effect gets the same blending object that sits in the pass.
  effect->SetBlendingState(blending);
  pass->AddState(MakeAlphaTesting());
  pass->AddState(MakeLighting());
  pass->AddState(MakeCulling());
  Core::Pointer<Technique> technique(new Technique());
  technique->AddPass(pass);
  technique->Compile();
  effect->AddTechnique(technique);
  effect->SetBlended(true);
  return keep;
}

namespace {
// Sets colour, lighting, depth, blending and alpha testing, with no texture unit.
Core::Pointer<Effect> CreateUntexturedEffect() {
  Core::Pointer<Pass> pass(new Pass());
  pass->AddState(MakeCurrentColor());
  pass->AddState(MakeLighting());
  pass->AddState(MakeDepthBuffer());
  pass->AddState(AsState(MakeAlphaBlending()));
  pass->AddState(MakeAlphaTesting());
  return Finish(new Effect(), pass, false);
}
}  // namespace

// Lines and points share this setup, but each call makes separate objects.
Core::Pointer<Effect> CreateLineEffect() { return CreateUntexturedEffect(); }

Core::Pointer<Effect> CreatePointEffect() { return CreateUntexturedEffect(); }

}  // namespace Renderer
