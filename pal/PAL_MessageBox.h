#pragma once

#include <vector>

namespace PAL {

// Icon kinds.
enum {
    MESSAGEBOX_ICON_INFORMATION = 1,
    MESSAGEBOX_ICON_WARNING = 2,
    MESSAGEBOX_ICON_ERROR = 3,
    MESSAGEBOX_ICON_QUESTION = 4,
};

// Buttons and results share one code space; button sets are sums of codes.
enum {
    MESSAGEBOX_ABORT = 0,
    MESSAGEBOX_CANCEL = 2,
    MESSAGEBOX_CONTINUE = 4,
    MESSAGEBOX_IGNORE = 8,
    MESSAGEBOX_NO = 16,
    MESSAGEBOX_OK = 32,
    MESSAGEBOX_RETRY = 64,
    MESSAGEBOX_TRYAGAIN = 128,
    MESSAGEBOX_YES = 256,
};

// The buttons of a set, left to right; the first is the default.
std::vector<int> GetMessageBoxButtons(int buttonSet);

// The engine code for the button the system reports as pressed (its id; -1
// when the box was closed without one): Cancel where the set has it when
// closed, OK for anything the set does not name.
int GetMessageBoxResult(int buttonSet, int pressed);

// True when message boxes must not wait for a user: QUILL_HEADLESS=1 or
// no display.
bool IsHeadless();

// Shows a box with no owner and returns the pressed button's code. Headless
// (or when no box can be shown) the caption and text go to stderr and the
// default button is returned.
int ShowMessageBox(const char* caption, const char* text, int iconKind, int buttonSet);

} // namespace PAL
