#pragma once
// Times of contact within one sub-step of a sweep, 0 at its start and 1 at
// its end; the dynamic object checks its records against them.

namespace Collision2D {
namespace Swept {

// Best time of a sub-step before any contact.
constexpr float kNoTime = 2.0f;

// A time of contact a record may carry: finite and inside the sub-step.
inline bool ValidTime(float t) { return t >= 0.0f && t <= 1.0f; }

// A best time so far: inside the sub-step, or none yet.
inline bool StepTime(float t) { return ValidTime(t) || t == kNoTime; }

}  // namespace Swept
}  // namespace Collision2D
