/*
 * The destructor drops the blending-state reference; UpdateStates copies the two blend factors
 * into it and does nothing while none is set, as in a fresh clone.
 */
#include "renderer/Renderer_ParticleEffect.h"

namespace Renderer {

ParticleEffect::ParticleEffect() = default;

ParticleEffect::~ParticleEffect() { m_blendingState.Reset(); }

ParticleEffect* ParticleEffect::Clone() const {
  ParticleEffect* copy = new ParticleEffect();
  CopyEffectPart(*copy);
  copy->blendSource = blendSource;
  copy->blendDestination = blendDestination;
  return copy;
}

void ParticleEffect::UpdateStates() {
  if (m_blendingState.Get() == nullptr) return;
  m_blendingState->source = blendSource;
  m_blendingState->destination = blendDestination;
}

}  // namespace Renderer
