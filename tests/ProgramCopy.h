#ifndef QUILL_TESTS_PROGRAMCOPY_H
#define QUILL_TESTS_PROGRAMCOPY_H

// A copy of the running test program in a temporary folder of its own,
// beside a Resources folder that holds copies of some of the build's. The
// engine reads its resources beside the executable only, so a test that
// must put files there runs in such a copy instead of writing into the
// build's Resources, which other runs of the suite read at the same time.

#include "TempFolder.h"

#include <string>
#include <vector>

class ProgramCopy {
public:
    // `folders` are paths below the running program's Resources.
    explicit ProgramCopy(const std::vector<std::string>& folders);

    const std::string& Folder() const { return m_folder.Path(); }
    const std::string& Program() const { return m_program; }

    // Runs the copy with `arguments`, with this environment plus the
    // `settings` ("NAME=value"), in `workingFolder` and with its stderr in
    // `errorFile` unless they are empty; the wait status, or -1 when it
    // could not be started.
    int Run(const std::vector<std::string>& arguments, const std::vector<std::string>& settings = {},
            const std::string& workingFolder = std::string(), const std::string& errorFile = std::string()) const;

    // For a test that writes beside the executable: starts this program
    // again, with the same arguments, from a copy with `folders`, and ends
    // it as the copy ends. In the copy it returns at once, and the test goes
    // on there.
    static void RestartInCopy(const std::vector<std::string>& folders);
    // Whether this program was started by RestartInCopy.
    static bool RunsAsCopy();

private:
    TempFolder m_folder;
    std::string m_program;
};

#endif
