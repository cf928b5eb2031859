#pragma once
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Technique.h"

namespace Renderer {

// How something is drawn: techniques of passes of render states, and 32
// texture slots. Drawing code uses technique 0, pass 0.
class Effect : public Core::Object {
 public:
  static constexpr unsigned int kTextureSlots = 32;

  Effect();
  ~Effect() override;

  // Clones techniques, passes and states; shares the textures. Always a
  // plain Effect.
  Effect* Clone() const override;

  // Called by drawing code after it changed the effect's parameters.
  virtual void UpdateStates();

  void AddTechnique(const Core::Pointer<Technique>& technique);
  // Index past the end throws std::out_of_range.
  const Core::Pointer<Technique>& GetTechnique(unsigned int i) const { return m_techniques.at(i); }
  unsigned int GetTechniqueCount() const { return static_cast<unsigned int>(m_techniques.size()); }

  // Slots 0 to 31; other slots are ignored (and read as empty).
  void SetTexture(unsigned int slot, const Core::Pointer<ITexture>& texture);
  const Core::Pointer<ITexture>& GetTexture(unsigned int slot) const;

  bool IsBlended() const { return m_blended; }
  void SetBlended(bool blended) { m_blended = blended; }

 protected:
  void CopyEffectPart(Effect& to) const;

 private:
  std::vector<Core::Pointer<Technique>> m_techniques;
  Core::Pointer<ITexture> m_textures[kTextureSlots];
  bool m_blended = false;
  float m_reserved = 0.0f;
};

}  // namespace Renderer
