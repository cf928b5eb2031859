#pragma once

// The calendar clock as the played game reads it. The game seeds its random
// numbers from the clock whenever it builds a level with music, and the main
// level's first wave comes in that same frame, before the player can seed
// them: with the clock held at a fixed second a run replays exactly.
namespace PlayClock {

// From now on the calendar clock reads this many seconds.
void Hold(long seconds);

} // namespace PlayClock
