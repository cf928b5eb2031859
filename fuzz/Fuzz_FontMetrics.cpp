// A bitmap font's metrics file (its picture is missing, so the font gets the
// fallback texture), then text measured with every character it covers.
// Textures need an OpenGL context: without a display nothing is tested.

#include "engine/Engine_BitmapFont.h"
#include "fuzz/Fuzz_GLWindow.h"
#include "fuzz/Fuzz_Support.h"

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

    const std::string path = Fuzz::WriteScratchFile("font.fbf", data, size);
    Core::Pointer<Engine::BitmapFont> font(new Engine::BitmapFont(path.substr(0, path.size() - 4).c_str()));
    std::string text;
    for (int c = 32; c < 128; ++c)
        text += static_cast<char>(c);
    text += "\r\n\tAy\n\n";
    float width = 0.0f, height = 0.0f;
    font->GetTextExtent(text.c_str(), width, height);
    font->GetTextExtent("\t\t\r", width, height);
    return 0;
}
