#pragma once

// What the screens and levels ask of the running game's level sequence and
// window. Each does nothing while no game runs.
namespace LevelChange {

// Starts the level of that name at the next frame.
void GoTo(const char* level);
// Starts the current level again.
void Restart();
// Between window and full screen.
void ToggleFullScreen();

} // namespace LevelChange
