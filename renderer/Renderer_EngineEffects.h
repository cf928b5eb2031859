#pragma once
#include "core/Core_Pointer.h"
#include "renderer/Renderer_Effect.h"

namespace Renderer {

// The effects the engine itself draws with; every call builds new objects.
Core::Pointer<Effect> CreateDebugEffect();
Core::Pointer<Effect> CreateTextEffect();
Core::Pointer<Effect> CreateScreenTextEffect();
Core::Pointer<Effect> CreateScreenObjectEffect();
Core::Pointer<Effect> CreateSpriteEffect();
Core::Pointer<Effect> CreateParticleEffect();
Core::Pointer<Effect> CreateLineEffect();
Core::Pointer<Effect> CreatePointEffect();

}  // namespace Renderer
