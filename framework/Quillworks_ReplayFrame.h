#ifndef QUILL_QUILLWORKS_REPLAYFRAME_H
#define QUILL_QUILLWORKS_REPLAYFRAME_H

#include "input/Input_KeyRecord.h"
#include "input/Input_MouseRecords.h"

#include <vector>

namespace Core {
class File;
}

namespace Quillworks {

// The input of one recorded update: the keyboard's and the mouse's change
// lists (each only when that device reported changes), the mouse position
// and the update's time step.
struct ReplayFrame {
    ReplayFrame();

    bool keyboardPresent;
    std::vector<unsigned char> keyCodes;
    std::vector<Input::KeyRecord> keyRecords;
    bool mousePresent;
    std::vector<unsigned char> buttons;
    std::vector<Input::KeyRecord> buttonRecords;
    Input::MouseMotionRecord motion;
    float dt;

    void Write(Core::File* file) const;
    // Of the motion only x and y are stored; previous position and moved
    // come back as 0. False when the file failed.
    bool Read(Core::File* file);

    // The replay data file: the count of frames written, then the frames.
    // The last recorded frame is not written (a recording of n frames keeps
    // n - 1; one of no frame keeps none).
    static void WriteFrames(Core::File* file, const std::vector<ReplayFrame>& frames);
    // Appends the file's frames. A count larger than the bytes left, or a
    // frame cut short, fails the file and appends nothing.
    static bool ReadFrames(Core::File* file, std::vector<ReplayFrame>& frames);
};

} // namespace Quillworks

#endif
