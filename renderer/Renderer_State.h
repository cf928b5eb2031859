#pragma once
#include "core/Core_Object.h"

namespace Renderer {

class IRenderer;

// A group of fixed-function settings that moves to and from the renderer as
// one value. A state's kind is its exact class.
class State : public Core::Object {
 public:
  // Carried along with every state; nothing reads it.
  int tag = 0;

  State() = default;

  State* Clone() const override;
  // Hands this state to the renderer's set operation of the kind.
  virtual void Apply(IRenderer& renderer);
  // Overwrites this state's values with the renderer's current ones.
  virtual void Capture(IRenderer& renderer);
  // Resets the kind's values to its defaults.
  virtual void SetDefaults();
};

}  // namespace Renderer
