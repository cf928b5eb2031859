#pragma once

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

// The troll's step aside from a shot coming at it, as the programmed players
// play it forward: it notices a shot within `range` flying at it, whose line
// passes within `window` of its middle, and steps off at `pace` a frame on
// each axis, turned back at the edges 100 inside the arena.
namespace BotTrollStep {

// Its velocity a frame from the step, the troll at t and the shot at p
// flying along the unit u; false when it heeds the shot not.
bool StepAside(const Math::Point2D& t, const Math::Point2D& p, const Math::Vector2D& u, float range, float window,
               float pace, Math::Vector2D& out);

} // namespace BotTrollStep
