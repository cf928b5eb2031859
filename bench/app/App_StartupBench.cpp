// The game's start-up and memory against a plain SDL2 + OpenGL program that
// opens the same window (plain_window_peer). Both are started in turn, each
// in a fresh process from an empty working folder:
//   launch   spawn to the first presented frame (both print the moment on
//            the monotonic clock), and the peak resident memory of that run;
//   splash   peak resident memory over the splash's first seconds, against
//            the peer presenting as many frames;
//   wave     peak resident memory of the main level holding a full wave of
//            every minion kind with both players firing, drawn every frame
//            (game_bench's scene, --trace).
// Medians over the rounds (--rounds=N, 7 by default). Needs a display (run it
// under xvfb-run).
#include "pal/PAL_Executable.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

const int kSplashFrames = 300;
const int kWaveFrames = 300;

struct Run {
    bool ok = false;
    double firstPresentMs = 0;  // spawn to the first present; 0 when not reported
    double peakMiB = 0;
};

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts the program with the extra settings, reads its output for
// the "first present" line and waits for it; the peak resident memory comes
// from the kernel's accounting of the finished child.
Run Start(const std::vector<std::string>& argv, const std::vector<std::string>& settings)
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    std::vector<std::string> env(settings);
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    std::vector<char*> envp, args;
    for (std::string& s : env)
        envp.push_back(&s[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argCopy(argv);
    for (std::string& s : argCopy)
        args.push_back(&s[0]);
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const long long start = Now();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    const size_t at = text.find("first present ");
    if (at != std::string::npos)
        run.firstPresentMs = double(std::atoll(text.c_str() + at + 14) - start) / 1e6;
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::vector<double> ms, mib;
    bool failed = false;
    void Add(const Run& run, bool wantPresent)
    {
        if (!run.ok || (wantPresent && run.firstPresentMs <= 0)) {
            failed = true;
            return;
        }
        ms.push_back(run.firstPresentMs);
        mib.push_back(run.peakMiB);
    }
};

void Row(const char* scene, const char* what, const Series& game, const Series& peer, bool time)
{
    const double g = Median(time ? game.ms : game.mib), p = Median(time ? peer.ms : peer.mib);
    std::printf("%-8s %-22s game %8.1f %-3s  plain %8.1f %-3s  ratio %.2f%s\n", scene, what, g, time ? "ms" : "MiB",
                p, time ? "ms" : "MiB", p > 0 ? g / p : 0.0, game.failed || peer.failed ? "  (some runs failed)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 7;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "startup_bench needs a display (run it under xvfb-run)\n");
        return 1;
    }
    const std::string bin = PAL::GetExecutableDirectory();
    const std::string game = bin + "/kelmir", peer = bin + "/plain_window_peer", waveBench = bin + "/game_bench";
    char pattern[] = "/tmp/startup_bench_XXXXXX";
    const std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
    // The game keeps its saves in its working folder.
    if (chdir(dir.c_str()) != 0)
        return 1;
    const std::vector<std::string> quiet = {"ALSOFT_DRIVERS=null", "KELMIR_HEADLESS=1"};
    auto with = [&quiet](std::vector<std::string> extra) {
        extra.insert(extra.end(), quiet.begin(), quiet.end());
        return extra;
    };

    Series launchGame, launchPeer, splashGame, splashPeer, waveGame;
    for (int round = 0; round < rounds; ++round) {
        launchPeer.Add(Start({peer, "1"}, quiet), true);
        launchGame.Add(Start({game}, with({"KELMIR_EXIT_AFTER_FRAMES=1", "KELMIR_REPORT_FIRST_PRESENT=1"})), true);
    }
    const int memoryRounds = std::max(1, std::min(rounds, 3));
    const std::string frames = std::to_string(kSplashFrames);
    for (int round = 0; round < memoryRounds; ++round) {
        splashPeer.Add(Start({peer, frames}, quiet), false);
        splashGame.Add(Start({game}, with({"KELMIR_EXIT_AFTER_FRAMES=" + frames})), false);
    }
    if (access(waveBench.c_str(), X_OK) == 0)
        for (int round = 0; round < memoryRounds; ++round)
            waveGame.Add(Start({waveBench, "--trace=" + std::to_string(kWaveFrames)}, quiet), false);

    std::printf("medians of %d launches and %d memory runs; splash %d frames, wave %d frames\n", rounds,
                memoryRounds, kSplashFrames, kWaveFrames);
    Row("launch", "spawn to first present", launchGame, launchPeer, true);
    Row("launch", "peak resident memory", launchGame, launchPeer, false);
    Row("splash", "peak resident memory", splashGame, splashPeer, false);
    if (!waveGame.mib.empty())
        std::printf("%-8s %-22s game %8.1f MiB  (goal 200 MiB)\n", "wave", "peak resident memory",
                    Median(waveGame.mib));
    else
        std::printf("wave     not measured (game_bench missing or failed)\n");
    rmdir((dir + "/Saves").c_str());
    rmdir(dir.c_str());
    return 0;
}
