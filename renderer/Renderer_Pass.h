#pragma once
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// The render states set for one drawing pass: at most one of each kind, in
// the order each kind was first added.
class Pass : public Core::Object {
 public:
  Pass() = default;
  ~Pass() override;

  Pass* Clone() const override;

  // Replaces the state of the same kind in place, or appends; returns the
  // state's index.
  int AddState(const Core::Pointer<State>& state);
  // Sets every state on the current renderer, in order.
  void Apply();

  size_t GetStateCount() const { return m_states.size(); }
  const Core::Pointer<State>& GetState(size_t i) const { return m_states.at(i); }

 private:
  std::vector<Core::Pointer<State>> m_states;
  int m_reserved = 0;
};

}  // namespace Renderer
