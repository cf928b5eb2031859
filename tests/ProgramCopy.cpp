/*
 * Makes a throwaway copy of the test program: the executable is hard-linked or copied into a fresh
 * TempFolder, and the named Resources subfolders are copied beside it. Run forks and execs that
 * copy with a merged environment and waits for it. RestartInCopy uses both to rerun this whole
 * program from the copy, marked by QUILL_TEST_COPY set to the copy's folder, then ends this
 * process as the copy ended.
 */
#include "ProgramCopy.h"

#include "ExecutablePath.h"
#include "WriteGuard.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

// Names the copy that RestartInCopy starts, so that it knows itself.
const char kCopySetting[] = "QUILL_TEST_COPY";

// This program's arguments after its name.
std::vector<std::string> Arguments()
{
    // The file holds the arguments separated and ended by NUL bytes, so "prog\0-x\0" splits into
    // {"prog", "-x"}; the program name is then dropped.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    for (std::string::size_type at = 0; at < all.size();) {
        const std::string::size_type end = all.find('\0', at);
        arguments.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return arguments;
}

} // namespace

ProgramCopy::ProgramCopy(const std::vector<std::string>& folders) : m_folder("quill_copy")
{
    namespace fs = std::filesystem;
    const std::string self = ExecutablePath();
    m_program = m_folder.File(self.substr(self.rfind('/') + 1));
    // A second name for the same file where the file system allows it.
    if (link(self.c_str(), m_program.c_str()) != 0)
        fs::copy_file(self, m_program);
    const fs::path from = fs::path(ExecutableFolder()) / "Resources";
    const fs::path to = fs::path(Folder()) / "Resources";
    fs::create_directory(to);
    for (const std::string& folder : folders) {
        // Parents are made first, so a nested path such as "a/b" lands at Resources/a/b in the
        // copy.
        fs::create_directories((to / folder).parent_path());
        fs::copy(from / folder, to / folder, fs::copy_options::recursive);
    }
}

int ProgramCopy::Run(const std::vector<std::string>& arguments, const std::vector<std::string>& settings,
                     const std::string& workingFolder, const std::string& errorFile) const
{
    std::vector<std::string> environment;
    for (char** setting = environ; *setting != nullptr; ++setting) {
        const std::string text = *setting;
        bool replaced = false;
        for (const std::string& mine : settings)
            replaced = replaced || text.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> argv{const_cast<char*>(m_program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& setting : environment)
        envp.push_back(const_cast<char*>(setting.c_str()));
    envp.push_back(nullptr);

    const int errors = errorFile.empty() ? -1 : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Flushing before fork keeps output buffered here from being written a second time by the
    // child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0)
            _exit(127);
        if (errors >= 0)
            dup2(errors, 2);
        execve(m_program.c_str(), argv.data(), envp.data());
        // _exit runs none of this program's exit handlers in a child that failed to start; 127 is
        // its status.
        _exit(127);
    }
    if (errors >= 0)
        close(errors);
    if (child < 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

void ProgramCopy::RestartInCopy(const std::vector<std::string>& folders)
{
    if (RunsAsCopy())
        return;
    int status = -1;
    {
        const ProgramCopy copy(folders);
        status = copy.Run(Arguments(), {std::string(kCopySetting) + "=" + copy.Folder()});
    }
    // The test this program began ends here; the copy ran it in full.
    const bool clean = WriteGuard::Finish(false);
    std::fflush(nullptr);
    // A copy killed by a signal kills this process with the same signal, the default action
    // restored first; otherwise its exit code passes on, or 1 when it could not run, did not exit
    // normally, or this process wrote outside its folder.
    if (status != -1 && WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        std::raise(WTERMSIG(status));
    }
    _exit(clean && status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

bool ProgramCopy::RunsAsCopy()
{
    const char* copy = std::getenv(kCopySetting);
    // The setting alone is not enough: a program that inherits it but runs from another folder is
    // not the copy.
    return copy != nullptr && ExecutableFolder() == copy;
}
