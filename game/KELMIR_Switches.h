#pragma once

// The game's documented switches KELMIR_HEADLESS, KELMIR_EXIT_AFTER_FRAMES
// and KELMIR_REPORT_FIRST_PRESENT set the engine's own QUILL_ settings of
// the same names; a QUILL_ setting given as well wins.
void PassOnKelmirSwitches();
