#pragma once
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_Effect.h"

namespace Renderer {

// An effect whose blend factors can be changed per draw: UpdateStates
// writes them into the blending state of its own pass.
class ParticleEffect : public Effect {
 public:
  ParticleEffect();
  ~ParticleEffect() override;

  // The clone's blending-state reference starts empty, so its UpdateStates
  // changes nothing.
  ParticleEffect* Clone() const override;
  void UpdateStates() override;

  void SetBlendingState(const Core::Pointer<AlphaBlendingState>& state) { m_blendingState = state; }
  const Core::Pointer<AlphaBlendingState>& GetBlendingState() const { return m_blendingState; }

  int blendSource = 6;
  int blendDestination = 7;

 private:
  Core::Pointer<AlphaBlendingState> m_blendingState;
};

}  // namespace Renderer
