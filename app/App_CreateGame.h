#pragma once
#include "app/App_Application.h"
#include "core/Core_Pointer.h"

// The game's factory: builds the one application object the program runs.
// The command line is not used. The app component carries a small default
// (a window that is cleared every frame); a game replaces it simply by
// defining this function, since the default is a weak definition.
Core::Pointer<Engine::Application> CreateGame(const char* commandLine);
