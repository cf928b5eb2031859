/*
 * Keeps a technique's passes and, after Compile, one restore state per state kind those passes
 * use. Begin captures the renderer's current values into these states and End applies them back.
 * Compile must follow the last AddPass and Begin must precede End; otherwise End sets the defaults
 * that Compile left.
 */
#include "renderer/Renderer_Technique.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

namespace {
// The kind is the dynamic type, so each texture unit class counts as its own kind. The pointer
// must not be null.
std::type_index KindOf(const Core::Pointer<State>& s) { return std::type_index(typeid(*s.Get())); }
}  // namespace

Technique::~Technique() = default;

Technique* Technique::Clone() const {
  Technique* copy = new Technique();
  for (const Core::Pointer<Pass>& p : m_passes)
    copy->m_passes.push_back(Core::Pointer<Pass>(p->Clone()));
  for (const Core::Pointer<State>& s : m_restoreStates)
    copy->m_restoreStates.push_back(Core::Pointer<State>(s->Clone()));
  return copy;
}

void Technique::AddPass(const Core::Pointer<Pass>& pass) { m_passes.push_back(pass); }

void Technique::Compile() {
  for (const Core::Pointer<Pass>& pass : m_passes) {
    for (size_t i = 0; i < pass->GetStateCount(); ++i) {
      // Clones are reset to defaults, so mostly the kind matters. A TexturingState clone still
      // keeps its two flags from the pass's state.
      Core::Pointer<State> restore(pass->GetState(i)->Clone());
      restore->SetDefaults();
      m_restoreStates.push_back(restore);
    }
  }
  // Sorting by kind keeps the list's order the same for every technique;
  // the stable sort keeps the first state of a kind in front.
  std::stable_sort(m_restoreStates.begin(), m_restoreStates.end(),
                   [](const Core::Pointer<State>& a, const Core::Pointer<State>& b) {
                     return KindOf(a) < KindOf(b);
                   });
  auto last = std::unique(m_restoreStates.begin(), m_restoreStates.end(),
                          [](const Core::Pointer<State>& a, const Core::Pointer<State>& b) {
                            return KindOf(a) == KindOf(b);
                          });
  // A second Compile keeps the earlier entry of each kind, since stable_sort leaves it ahead of
  // the new clones.
  m_restoreStates.erase(last, m_restoreStates.end());
}

void Technique::Begin() {
  Core::Pointer<IRenderer> renderer = GetRenderer();
  if (renderer.Get() == nullptr) return;
  for (const Core::Pointer<State>& s : m_restoreStates) s->Capture(*renderer.Get());
}

void Technique::End() {
  Core::Pointer<IRenderer> renderer = GetRenderer();
  if (renderer.Get() == nullptr) return;
  for (const Core::Pointer<State>& s : m_restoreStates) s->Apply(*renderer.Get());
}

}  // namespace Renderer
