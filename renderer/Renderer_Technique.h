#pragma once
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// Passes plus one restore state of every kind its passes set, so that
// Begin ... End leaves the renderer as it found it.
class Technique : public Core::Object {
 public:
  Technique() = default;
  ~Technique() override;

  Technique* Clone() const override;

  void AddPass(const Core::Pointer<Pass>& pass);
  // Index past the end throws std::out_of_range.
  const Core::Pointer<Pass>& GetPass(unsigned int i) const { return m_passes.at(i); }
  unsigned int GetPassCount() const { return static_cast<unsigned int>(m_passes.size()); }

  // Builds the restore states; run after the last pass was added.
  void Compile();
  // Captures the current renderer's values of every restore state.
  void Begin();
  // Sets the captured values back.
  void End();

  size_t GetRestoreStateCount() const { return m_restoreStates.size(); }
  const Core::Pointer<State>& GetRestoreState(size_t i) const { return m_restoreStates.at(i); }

 private:
  std::vector<Core::Pointer<Pass>> m_passes;
  std::vector<Core::Pointer<State>> m_restoreStates;
};

}  // namespace Renderer
