// A saved GUI read into the HUD; when it is taken, a few frames with the
// mouse pressed and released over it, then saved again and cleared.
// Controls load fonts and pictures: without a display nothing is tested.

#include "core/Core_MemoryFile.h"
#include "fuzz/Fuzz_GLWindow.h"
#include "fuzz/Fuzz_InputSources.h"
#include "fuzz/Fuzz_Support.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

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
    static Fuzz::FixedMouse mouseSource;
    static Fuzz::FixedKeyboard keySource;
    static GUI::HUD* const hud = [] {
        Input::SetMouseSource(&mouseSource);
        Input::SetKeyboardSource(&keySource);
        return new GUI::HUD();
    }();

    Core::MemoryFile in(data, size);
    if (hud->Load(&in)) {
        static int window = 1;
        Core::Pointer<Input::Mouse> mouse = Input::CreateMouse();
        mouse->SetWindow(&window);
        Core::Pointer<Input::Keyboard> keyboard = Input::CreateKeyboard();
        for (int frame = 0; frame < 6; ++frame) {
            mouseSource.buttons[0] = frame == 2 || frame == 3;
            keySource.held[0x09] = frame == 4 ? 1 : 0;
            keySource.held[0x0D] = frame == 5 ? 1 : 0;
            mouse->Poll();
            keyboard->Poll();
            hud->Update(1.0f / 60.0f);
        }
        Core::MemoryFile out;
        hud->Save(&out);
    }
    hud->Clear();
    return 0;
}
