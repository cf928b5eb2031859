/*
 * Pass storage: Clone deep-copies every state so copies share none, AddState keys states by their
 * exact dynamic class, and Apply hands each state to the renderer in stored order.
 */
#include "renderer/Renderer_Pass.h"

#include <typeinfo>

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

Pass::~Pass() = default;

Pass* Pass::Clone() const {
  Pass* copy = new Pass();
  copy->m_reserved = m_reserved;
  for (const Core::Pointer<State>& s : m_states)
    copy->m_states.push_back(Core::Pointer<State>(s->Clone()));
  return copy;
}

int Pass::AddState(const Core::Pointer<State>& state) {
  const State& added = *state.Get();
  for (size_t k = 0; k < m_states.size(); ++k) {
    // Exact type match: adding a PointState to [Material, PointState] replaces index 1 and returns
    // 1, while a ScissorState appends and returns 2.
    if (typeid(*m_states[k].Get()) == typeid(added)) {
      m_states[k] = state;
      return static_cast<int>(k);
    }
  }
  m_states.push_back(state);
  return static_cast<int>(m_states.size()) - 1;
}

void Pass::Apply() {
  Core::Pointer<IRenderer> renderer = GetRenderer();
  if (renderer.Get() == nullptr) return;
  for (const Core::Pointer<State>& s : m_states) s->Apply(*renderer.Get());
}

}  // namespace Renderer
