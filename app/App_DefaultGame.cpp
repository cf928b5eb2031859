// Stand-in game used until a real one defines CreateGame: the settings and
// window set-up of the game, with a frame that only clears the screen.
#include "app/App_CreateGame.h"
#include "app/App_RenderingApplication.h"
#include "math/Math_Color.h"
#include "pal/PAL_Executable.h"

namespace {

class DefaultGame : public Engine::RenderingApplication {
public:
    explicit DefaultGame(const Engine::ApplicationSettings& settings) : Engine::RenderingApplication(settings)
    {
        SetDesiredFrameRate(60.0);
        LockFrameRate(true);
        GetWindow().SetTitle("KELMIR");
        GetWindow().SetIcon(Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\GameIcon\\GameIcon.ico");
    }

    void RunFrame() override
    {
        if (GetRenderer())
            GetRenderer()->ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    }
};

} // namespace

__attribute__((weak)) Core::Pointer<Engine::Application> CreateGame(const char* commandLine)
{
    (void)commandLine;
    Engine::ApplicationSettings settings(1024, 768);
    settings.refreshRate = 85;
    settings.samples = 0;
    settings.fullScreen = 1;
    settings.verticalSync = 1;
    return Core::Pointer<Engine::Application>(new DefaultGame(settings));
}
