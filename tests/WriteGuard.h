#ifndef QUILL_TESTS_WRITEGUARD_H
#define QUILL_TESTS_WRITEGUARD_H

// Linked into every test program. Before any other code of the program
// runs, the guard makes it a temporary folder of its own and points TMPDIR
// (and gtest's TEST_TMPDIR) there, and notes the build's Resources beside
// the executable (every name with its size and times) and the folder of
// the executable. When the program ends the guard removes its folder; if
// the folder still held something, the Resources changed, a name was made
// or removed beside the executable, or the game's Saves folder appeared in
// the working folder, it names what it found on stderr and the program
// exits with 1. Two runs that share /tmp and the build never see each
// other's folders.

class WriteGuard {
public:
    // Runs the end checks once, removes the folder and tells whether all
    // was well; for a program about to end by _exit. One whose test was cut
    // short, to run again in a copy, does not count what is left in it.
    static bool Finish(bool countLeftovers = true);
};

#endif
