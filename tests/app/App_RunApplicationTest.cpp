// The main loop, with this program's own game factory, and the real game
// executable started headless.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App_RenderingApplication.h"
#include "app/App_RunApplication.h"
#include "core/Core_Startup.h"
#include "math/Math_BoundingBox.h"
#include "pal/PAL_Executable.h"
#include "pal/PAL_MessagePump.h"

#include "TempFolder.h"

namespace {

std::vector<std::string> g_calls;
int g_destroyed = 0;

Core::Pointer<Engine::Application> CreateCountingGame(const char* commandLine);
// When set, the second frame closes the window instead of the third
// frame calling Exit.
bool g_closeWindow = false;
// When set, the second frame throws.
bool g_throw = false;

class CountingGame : public Engine::RenderingApplication {
public:
    explicit CountingGame(const Engine::ApplicationSettings& settings) : Engine::RenderingApplication(settings) {}
    ~CountingGame() override { ++g_destroyed; }
    void BeginFrame() override
    {
        g_calls.push_back("begin");
        Engine::RenderingApplication::BeginFrame();
    }
    void RunFrame() override
    {
        g_calls.push_back("frame");
        EXPECT_NE(Math::GetScratchBoxes(), nullptr) << "scratch boxes exist while the game runs";
        EXPECT_GT(Core::GetCoreStartCount(), 0);
        ++m_frames;
        if (g_throw && m_frames == 2)
            throw std::runtime_error("frame failed");
        if (g_closeWindow && m_frames == 2) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(GetWindow().GetHandle());
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&e);
        } else if (!g_closeWindow && m_frames == 3) {
            Engine::Application::Exit();
        }
    }
    void EndFrame() override
    {
        g_calls.push_back("end");
        Engine::RenderingApplication::EndFrame();
    }
    void Shutdown() override { g_calls.push_back("shutdown"); }

private:
    int m_frames = 0;
};

bool HaveDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}

// Runs a program with extra environment settings; the exit code, or -1.
// With `errors`, what the program wrote to stderr.
int RunProgram(const std::string& path, const std::vector<std::string>& env, const std::vector<std::string>& unset,
               std::string* errors = nullptr)
{
    const TempFolder folder("kelmir_stderr");
    const std::string errorFile = folder.File("stderr");
    const int errorDescriptor = errors ? open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : -1;
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& name : unset)
            unsetenv(name.c_str());
        for (const std::string& setting : env)
            putenv(const_cast<char*>(setting.c_str()));
        if (errorDescriptor >= 0)
            dup2(errorDescriptor, 2);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const bool waited = pid > 0 && waitpid(pid, &status, 0) == pid;
    if (errorDescriptor >= 0) {
        std::ifstream in(errorFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        *errors = text.str();
        close(errorDescriptor);
    }
    if (!waited)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GamePath()
{
    return std::string(PAL::GetExecutableDirectory()) + "/kelmir";
}

// The counting game runs headless from a fresh call record.
class RunApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "no display";
        setenv("QUILL_HEADLESS", "1", 1);
        g_calls.clear();
        g_destroyed = 0;
    }
};

// Three passes of the loop, then the game's shutdown.
const std::vector<std::string> kThreePasses = {"begin", "frame", "end", "begin", "frame", "end",
                                               "begin", "frame", "end", "shutdown"};

TEST_F(RunApplication, RunsFramesInOrderUntilQuitThenShutsDownOnce)
{
    EXPECT_EQ(Engine::RunApplication("", "counting game", &CreateCountingGame), 0);
    EXPECT_EQ(g_calls, kThreePasses);
    EXPECT_EQ(g_destroyed, 1) << "the last reference is released";
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
    EXPECT_EQ(Math::GetScratchBoxes(), nullptr);
    EXPECT_EQ(Core::GetCoreStartCount(), 0);
}

// The start-up benchmark's stamp: once, after the first frame's end (its
// present), on the clock the benchmark reads too; nothing without the setting.
TEST_F(RunApplication, ReportsTheFirstPresentOnceWhenAsked)
{
    const struct {
        bool asked;
        size_t lines;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        if (c.asked)
            setenv("QUILL_REPORT_FIRST_PRESENT", "1", 1);
        g_calls.clear();
        const long long before = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count();
        testing::internal::CaptureStdout();
        EXPECT_EQ(Engine::RunApplication("", "counting game", &CreateCountingGame), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        unsetenv("QUILL_REPORT_FIRST_PRESENT");
        EXPECT_EQ(g_calls, kThreePasses);
        std::vector<long long> stamps;
        for (size_t at = out.find("first present "); at != std::string::npos;
             at = out.find("first present ", at + 1))
            stamps.push_back(std::atoll(out.c_str() + at + 14));
        ASSERT_EQ(stamps.size(), c.lines) << out;
        if (c.lines) {
            EXPECT_GT(stamps[0], before);
        }
    }
}

TEST_F(RunApplication, ClosingTheWindowEndsTheLoopAfterThatPassAndStillShutsDown)
{
    g_closeWindow = true;
    EXPECT_EQ(Engine::RunApplication("", "counting game", &CreateCountingGame), 0);
    g_closeWindow = false;
    // The close is handled by the pump that opens the third pass; that pass
    // runs to its end and the loop stops before a fourth.
    EXPECT_EQ(g_calls, kThreePasses);
    EXPECT_EQ(g_destroyed, 1);
    // Quit messages the close left behind must not end a later loop.
    while (!PAL::PumpMessages()) {
    }
}

TEST_F(RunApplication, AnExceptionFromAFrameStillReleasesTheGameAndShutsTheCoreDown)
{
    g_throw = true;
    EXPECT_THROW(Engine::RunApplication("", "counting game", &CreateCountingGame), std::runtime_error);
    g_throw = false;
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(Math::GetScratchBoxes(), nullptr);
    EXPECT_EQ(Core::GetCoreStartCount(), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "shutdown"), 0) << "shutdown belongs to a normal end";
}

TEST(GameExecutable, RunsHeadlessForSomeFramesAndExitsCleanly)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    ASSERT_EQ(access(GamePath().c_str(), X_OK), 0) << GamePath();
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunProgram(GamePath(), {"KELMIR_HEADLESS=1", "KELMIR_EXIT_AFTER_FRAMES=60"}, {}), 0);
    // Locked at 60 frames a second, 60 frames cannot end in under 59 frame times
    // (starting the program alone takes far less).
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, 59.0 * 1000.0 / 60.0);
}

// A DISPLAY naming no X server must not end in SDL's stand-in drivers,
// which show nothing; named in SDL_VIDEODRIVER they are taken as asked.
TEST(GameExecutable, ADisplayWithNoServerIsRefusedWithTheReason)
{
    ASSERT_EQ(access(GamePath().c_str(), X_OK), 0) << GamePath();
    std::string said;
    const int code = RunProgram(GamePath(), {"KELMIR_HEADLESS=1", "KELMIR_EXIT_AFTER_FRAMES=5", "DISPLAY=:999"},
                                {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, &said);
    EXPECT_NE(code, 0) << said;
    EXPECT_NE(code, -1) << "a clear exit, not a crash: " << said;
    EXPECT_NE(said.find("no display could be opened"), std::string::npos) << said;
    EXPECT_NE(said.find("SDL_VIDEODRIVER"), std::string::npos) << said;

    RunProgram(GamePath(), {"KELMIR_HEADLESS=1", "KELMIR_EXIT_AFTER_FRAMES=5", "DISPLAY=:999", "SDL_VIDEODRIVER=offscreen"},
               {"WAYLAND_DISPLAY"}, &said);
    EXPECT_EQ(said.find("shows nothing"), std::string::npos) << "asked for by name: " << said;
}

// The game started from a copy of its folder whose Resources tree is
// damaged in one way per case.
class DamagedResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "no display";
        const std::string bin = PAL::GetExecutableDirectory();
        ASSERT_EQ(access((bin + "/Resources").c_str(), R_OK), 0);
        m_dir = m_folder.Path();
        ASSERT_EQ(std::system(("cp " + GamePath() + " '" + m_dir + "/kelmir' && cp -r '" + bin + "/Resources' '" +
                               m_dir + "/Resources'")
                                  .c_str()),
                  0);
    }
    std::string Resource(const std::string& name) const { return m_dir + "/Resources/" + name; }
    void Damage(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Resource(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    int Run(int frames, std::string& said) const
    {
        return RunProgram(m_dir + "/kelmir", {"KELMIR_HEADLESS=1", "KELMIR_EXIT_AFTER_FRAMES=" + std::to_string(frames)},
                          {}, &said);
    }

    const TempFolder m_folder{"kelmir_resources"};
    std::string m_dir;
};

// A resource the game needs, missing or damaged, is named on stderr (the
// message box prints there when headless) and the game does not start.
TEST_F(DamagedResources, ANeededOneMissingOrDamagedStopsTheGameByName)
{
    const struct {
        const char* what;
        const char* named; // below the game's folder
        std::function<void()> damage;
    } cases[] = {
        {"no Resources folder", "Resources", [&] { std::system(("rm -rf '" + Resource("") + "'").c_str()); }},
        {"a sprite sheet cut short", "Resources/Animations/TEAMLOGO.png",
         [&] { Damage("Animations/TEAMLOGO.png", "\x89PNG\r\n\x1a\n"); }},
        {"a sprite sheet missing", "Resources/Animations/CREDITS.png",
         [&] { unlink(Resource("Animations/CREDITS.png").c_str()); }},
        {"a particle texture damaged", "Resources/ParticleSystems/test.png",
         [&] { Damage("ParticleSystems/test.png", std::string(300, 'x')); }},
        {"font metrics cut short", "Resources/Fonts/STATUS_FONT/STATUS_FONT",
         [&] { Damage("Fonts/STATUS_FONT/STATUS_FONT.fbf", std::string(40, '\0')); }},
        {"a path file empty", "Resources/Paths/MenuDozeroClass_eye1", [&] { Damage("Paths/MenuDozeroClass_eye1", ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -rf '" + Resource("") + "' && cp -r '" + std::string(PAL::GetExecutableDirectory()) +
                     "/Resources' '" + Resource("") + "'")
                        .c_str());
        c.damage();
        std::string said;
        const int code = Run(5, said);
        EXPECT_NE(code, 0) << said;
        EXPECT_NE(code, -1) << "a clear exit, not a crash: " << said;
        EXPECT_NE(said.find(std::string(c.named) + ":"), std::string::npos) << said;
        EXPECT_NE(said.find("cannot start"), std::string::npos) << "the message box's text: " << said;
    }
}

// Optional ones (a sound, the music, a layer's collision text) that are
// damaged are named and the game goes on without them.
TEST_F(DamagedResources, DamagedOptionalOnesAreNamedAndSkipped)
{
    Damage("Sounds/mmenuselectsound_0.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
    Damage("JukeBoxes/JukeBox0/MenuTheme.wav", "RIFF");
    Damage("Layers Collisions/level3_layer1.txt", "Segments\nmany\n");
    std::string said;
    EXPECT_EQ(Run(20, said), 0) << said;
    for (const char* name : {"Resources/Sounds/mmenuselectsound_0.wav", "Resources/JukeBoxes/JukeBox0/MenuTheme.wav",
                             "Resources/Layers Collisions/level3_layer1.txt"})
        EXPECT_NE(said.find(std::string(name) + ":"), std::string::npos) << name << "\n" << said;
    EXPECT_EQ(said.find("cannot start"), std::string::npos) << said;
}

// Each kind of resource cut to half its length, as an interrupted copy
// leaves it: the header still reads, the rest is gone. A needed one stops
// the game by name; a sound is named and the game goes on.
TEST_F(DamagedResources, EachKindCutToHalfIsNamed)
{
    const struct {
        const char* what;
        const char* file;  // below Resources
        const char* named; // below the game's folder
        bool needed;
    } cases[] = {
        {"the background", "Animations/BACKGROUND.png", "Resources/Animations/BACKGROUND.png", true},
        {"a splash picture", "Animations/TEAMLOGO.png", "Resources/Animations/TEAMLOGO.png", true},
        {"a font's picture", "Fonts/STATUS_FONT/STATUS_FONT.png", "Resources/Fonts/STATUS_FONT/STATUS_FONT", true},
        {"a font's metrics", "Fonts/LEVEL_FONT/LEVEL_FONT.fbf", "Resources/Fonts/LEVEL_FONT/LEVEL_FONT", true},
        {"a particle texture", "ParticleSystems/test.png", "Resources/ParticleSystems/test.png", true},
        {"a sound", "Sounds/mmenuselectsound_0.wav", "Resources/Sounds/mmenuselectsound_0.wav", false},
        {"the music", "JukeBoxes/JukeBox0/MenuTheme.wav", "Resources/JukeBoxes/JukeBox0/MenuTheme.wav", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat info;
        ASSERT_EQ(stat(Resource(c.file).c_str(), &info), 0) << c.file;
        ASSERT_EQ(truncate(Resource(c.file).c_str(), info.st_size / 2), 0);
        std::string said;
        const int code = Run(5, said);
        if (c.needed) {
            EXPECT_NE(code, 0) << said;
            EXPECT_NE(code, -1) << "a clear exit, not a crash: " << said;
            EXPECT_NE(said.find("cannot start"), std::string::npos) << "the message box's text: " << said;
        } else {
            EXPECT_EQ(code, 0) << said;
            EXPECT_EQ(said.find("cannot start"), std::string::npos) << said;
        }
        EXPECT_NE(said.find(std::string(c.named) + ":"), std::string::npos) << said;
        ASSERT_EQ(std::system(("cp '" + std::string(PAL::GetExecutableDirectory()) + "/Resources/" + c.file + "' '" +
                               Resource(c.file) + "'")
                                  .c_str()),
                  0);
    }
}

// PNG's chunk check sum: CRC-32 over the chunk's type and data.
std::uint32_t ChunkCrc(const std::string& bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c ^= byte;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

std::string BigEndian32(std::uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The PNG with its compressed picture data (the IDAT chunks, joined) changed
// and put back as one chunk, every check sum right: only decoding shows it.
std::string WithPictureData(const std::string& png, const std::function<std::string(const std::string&)>& change)
{
    std::string before, data, after;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = std::uint32_t((unsigned char)png[at]) << 24 |
                                     std::uint32_t((unsigned char)png[at + 1]) << 16 |
                                     std::uint32_t((unsigned char)png[at + 2]) << 8 | (unsigned char)png[at + 3];
        const std::string type = png.substr(at + 4, 4);
        if (type == "IDAT")
            data += png.substr(at + 8, length);
        else
            (data.empty() ? before : after) += png.substr(at, 12 + length);
        at += 12 + length;
    }
    const std::string chunk = "IDAT" + change(data);
    return png.substr(0, 8) + before + BigEndian32(std::uint32_t(chunk.size() - 4)) + chunk +
           BigEndian32(ChunkCrc(chunk)) + after;
}

// A needed file that does not decode stops the game by name. A picture
// damaged inside its compressed data passes the start-up check, which reads
// structure only, and is named when the level that needs it is built: the
// splash's at once, the menu's font after the splash. The skin and the icon
// are named by the start-up check.
TEST_F(DamagedResources, ANeededFileThatDoesNotDecodeStopsTheGameByName)
{
    auto read = [this](const std::string& file) {
        std::ifstream in(Resource(file), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto garbage = [](const std::string& data) {
        std::string out = data.substr(0, 2); // the stream's header still reads
        for (std::size_t i = 2; i < data.size(); ++i)
            out += char(i * 131 + 7);
        return out;
    };
    auto cutShort = [](const std::string& data) { return data.substr(0, data.size() / 2); };
    auto half = [&](const std::string& file) { Damage(file, read(file).substr(0, read(file).size() / 2)); };
    // The splash's full-screen pictures made tiny: the software renderer
    // then draws the splash's 400 frames before the menu at little cost.
    auto tinySplash = [&] {
        for (const char* name : {"TEAMLOGO", "MAKERLOGO", "BLACKSCREEN", "WHITESCREEN"})
            Damage(std::string("Animations/") + name + ".png", read("Animations/ENEMYHPBAR.png"));
    };
    const struct {
        const char* what;
        const char* named; // below the game's folder
        std::function<void()> damage;
        int frames;
    } cases[] = {
        {"a splash picture's data garbage", "Resources/Animations/TEAMLOGO.png",
         [&] { Damage("Animations/TEAMLOGO.png", WithPictureData(read("Animations/TEAMLOGO.png"), garbage)); }, 5},
        {"a splash picture's data cut short", "Resources/Animations/MAKERLOGO.png",
         [&] { Damage("Animations/MAKERLOGO.png", WithPictureData(read("Animations/MAKERLOGO.png"), cutShort)); }, 5},
        {"a menu font's picture data garbage", "Resources/Fonts/STATUS_FONT/STATUS_FONT.png",
         [&] {
             const std::string font = "Fonts/STATUS_FONT/STATUS_FONT.png";
             Damage(font, WithPictureData(read(font), garbage));
             tinySplash();
         },
         600},
        {"a GUI menu button's skin cut to half", "Resources/Skins/newgamebutton0/newgamebutton0",
         [&] { half("Skins/newgamebutton0/newgamebutton0.gui"); }, 5},
        {"the icon cut to half", "Resources/GameIcon/GameIcon.ico", [&] { half("GameIcon/GameIcon.ico"); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -rf '" + Resource("") + "' && cp -r '" + std::string(PAL::GetExecutableDirectory()) +
                               "/Resources' '" + Resource("") + "'")
                                  .c_str()),
                  0);
        c.damage();
        std::string said;
        const int code = Run(c.frames, said);
        EXPECT_NE(code, 0) << said;
        EXPECT_NE(code, -1) << "a clear exit, not a crash: " << said;
        EXPECT_NE(said.find(std::string(c.named) + ":"), std::string::npos) << said;
        EXPECT_NE(said.find("cannot"), std::string::npos) << "the message box's text: " << said;
    }
}

TEST(GameExecutable, WithoutADisplayExitsWithAnError)
{
    ASSERT_EQ(access(GamePath().c_str(), X_OK), 0) << GamePath();
    const int code = RunProgram(GamePath(), {"KELMIR_HEADLESS=1", "KELMIR_EXIT_AFTER_FRAMES=5"},
                                {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1) << "a clear exit, not a crash";
}

Core::Pointer<Engine::Application> CreateCountingGame(const char* commandLine)
{
    (void)commandLine;
    Engine::ApplicationSettings settings(64, 48);
    settings.fullScreen = 1;
    settings.verticalSync = 0;
    return Core::Pointer<Engine::Application>(new CountingGame(settings));
}

} // namespace
