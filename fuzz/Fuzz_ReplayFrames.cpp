// A replay data file; every frame read is then played into a keyboard and a
// mouse as a replay does, and the frames are written back.

#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_ReplayFrame.h"
#include "fuzz/Fuzz_InputSources.h"
#include "fuzz/Fuzz_Support.h"
#include "input/Internal_KeyboardImp.h"
#include "input/Internal_MouseImp.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Core::MemoryFile in(data, size);
    std::vector<Quillworks::ReplayFrame> frames;
    if (!Quillworks::ReplayFrame::ReadFrames(&in, frames))
        return 0;
    Fuzz::FixedKeyboard keys;
    Fuzz::FixedMouse cursor;
    Input::KeyboardImp keyboard(Input::KeyboardImp::LOCAL, &keys);
    Input::MouseImp mouse(Input::MouseImp::LOCAL, &cursor);
    int window = 0;
    mouse.SetWindow(&window);
    for (const Quillworks::ReplayFrame& frame : frames) {
        if (frame.keyboardPresent)
            keyboard.SetChangedKeys(frame.keyCodes, frame.keyRecords);
        if (frame.mousePresent)
            mouse.SetChangedButtons(frame.motion, frame.buttons, frame.buttonRecords);
        int code = 0;
        keyboard.GetPressed(code);
        mouse.GetPosition();
    }
    Core::MemoryFile out;
    Quillworks::ReplayFrame::WriteFrames(&out, frames);
    return 0;
}
