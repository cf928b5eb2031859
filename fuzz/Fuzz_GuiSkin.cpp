// A GUI skin's element table (its picture is missing, so the skin gets the
// fallback texture), shown in every element it claims, at odd sizes and
// clips, and rebuilt from itself.
// Textures need an OpenGL context: without a display nothing is tested.

#include "fuzz/Fuzz_GLWindow.h"
#include "fuzz/Fuzz_Support.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_HUD.h"

#include <string>

// libFuzzer opens the window before the first input, outside its time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::OpenGLWindowOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!Fuzz::OpenGLWindowOnce())
        return 0;
    // The drawing context the image fills its pieces through; kept for the run.
    static GUI::HUD* const hud = new GUI::HUD();
    (void)hud;

    const std::string path = Fuzz::WriteScratchFile("skin.gui", data, size);
    const Core::String base(path.substr(0, path.size() - 4));
    Core::Pointer<GUI::GuiImage> image(new GUI::GuiImage(base, Math::Point2D(75.0f, 25.0f)));
    const GUI::NRectangle screen(0.0f, 0.0f, 64.0f, 64.0f);
    const std::size_t count = image->GetElementCount();
    for (std::size_t e = 0; e < count && e < 32; ++e) {
        image->SetElement(static_cast<unsigned int>(e));
        image->Draw(screen);
    }
    image->SetElement(static_cast<unsigned int>(count));
    image->SetWidth(3.0f);
    image->SetHeight(500.0f);
    image->SetPosition(Math::Point2D(-20.0f, 10.0f));
    image->Draw(GUI::NRectangle(-10.0f, -10.0f, 30.0f, 30.0f));
    Core::Pointer<GUI::GuiImage> rebuilt(image->ChangeSkin(base));
    rebuilt->Draw(screen);
    return 0;
}
