/*
 * Holds an effect's techniques and texture slots and copies them for clones.
 */
#include "renderer/Renderer_Effect.h"

namespace Renderer {

Effect::Effect() = default;

Effect::~Effect() {
  for (auto& t : m_textures) t.Reset();
  m_techniques.clear();
}

// Appends cloned techniques to the target rather than replacing its own, so the target should be
// fresh, as it is in Clone.
void Effect::CopyEffectPart(Effect& to) const {
  for (const Core::Pointer<Technique>& t : m_techniques)
    to.m_techniques.push_back(Core::Pointer<Technique>(t->Clone()));
  for (unsigned int i = 0; i < kTextureSlots; ++i) to.m_textures[i] = m_textures[i];
  to.m_blended = m_blended;
  to.m_reserved = m_reserved;
}

Effect* Effect::Clone() const {
  Effect* copy = new Effect();
  CopyEffectPart(*copy);
  return copy;
}

void Effect::UpdateStates() {}

void Effect::SetTexture(unsigned int slot, const Core::Pointer<ITexture>& texture) {
  if (slot < kTextureSlots) m_textures[slot] = texture;
}

const Core::Pointer<ITexture>& Effect::GetTexture(unsigned int slot) const {
  static const Core::Pointer<ITexture> kNone;
  // The static empty pointer gives out-of-range slots a reference that stays valid after the
  // function returns.
  return slot < kTextureSlots ? m_textures[slot] : kNone;
}

void Effect::AddTechnique(const Core::Pointer<Technique>& technique) {
  m_techniques.push_back(technique);
}

}  // namespace Renderer
