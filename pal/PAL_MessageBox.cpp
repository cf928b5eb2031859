/*
 * Shows message boxes through SDL, or prints them to stderr when there is no display or the box
 * fails. GetMessageBoxButtons maps a button-set code to an ordered list of button codes, and the
 * first button acts as the default. GetMessageBoxResult turns SDL's pressed id back into one of
 * those codes.
 */
#include "pal/PAL_MessageBox.h"

#include "pal/PAL_Video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace PAL {

namespace {

const char* Label(int code)
{
    switch (code) {
    case MESSAGEBOX_ABORT:
        return "Abort";
    case MESSAGEBOX_CANCEL:
        return "Cancel";
    case MESSAGEBOX_CONTINUE:
        return "Continue";
    case MESSAGEBOX_IGNORE:
        return "Ignore";
    case MESSAGEBOX_NO:
        return "No";
    case MESSAGEBOX_RETRY:
        return "Retry";
    case MESSAGEBOX_TRYAGAIN:
        return "Try Again";
    case MESSAGEBOX_YES:
        return "Yes";
    default:
        // Any code not listed is labelled OK.
        return "OK";
    }
}

Uint32 IconFlags(int iconKind)
{
    switch (iconKind) {
    case MESSAGEBOX_ICON_INFORMATION:
    case MESSAGEBOX_ICON_QUESTION:
        return SDL_MESSAGEBOX_INFORMATION;
    case MESSAGEBOX_ICON_WARNING:
        return SDL_MESSAGEBOX_WARNING;
    case MESSAGEBOX_ICON_ERROR:
        return SDL_MESSAGEBOX_ERROR;
    default:
        // An unknown kind gets no icon flag.
        return 0;
    }
}

int PrintBox(const char* caption, const char* text, int defaultButton)
{
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    // The printed fallback answers as though the default button had been pressed.
    return defaultButton;
}

} // namespace

std::vector<int> GetMessageBoxButtons(int buttonSet)
{
    switch (buttonSet) {
    case 34:
        return {MESSAGEBOX_OK, MESSAGEBOX_CANCEL};
    case 66:
        return {MESSAGEBOX_RETRY, MESSAGEBOX_CANCEL};
    case 72:
        return {MESSAGEBOX_ABORT, MESSAGEBOX_RETRY, MESSAGEBOX_IGNORE};
    case 272:
        return {MESSAGEBOX_YES, MESSAGEBOX_NO};
    case 274:
        return {MESSAGEBOX_YES, MESSAGEBOX_NO, MESSAGEBOX_CANCEL};
    case 134:
        return {MESSAGEBOX_CANCEL, MESSAGEBOX_TRYAGAIN, MESSAGEBOX_CONTINUE};
    // Any unlisted set code falls back to a single OK button.
    default:
        return {MESSAGEBOX_OK};
    }
}

bool IsHeadless()
{
    const char* headless = std::getenv("QUILL_HEADLESS");
    // Setting the variable to exactly "1" forces headless mode even when a display exists.
    if (headless && std::strcmp(headless, "1") == 0)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Without it, the process is headless only when both DISPLAY and WAYLAND_DISPLAY are unset or
    // empty.
    return !(x11 && *x11) && !(wayland && *wayland);
}

int ShowMessageBox(const char* caption, const char* text, int iconKind, int buttonSet)
{
    const std::vector<int> codes = GetMessageBoxButtons(buttonSet);
    if (IsHeadless() || !InitVideo())
        return PrintBox(caption, text, codes.front());

    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        SDL_MessageBoxButtonData b{};
        b.buttonid = codes[i];
        b.text = Label(codes[i]);
        // The first button takes Return; any Cancel button takes Escape.
        if (i == 0)
            b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (codes[i] == MESSAGEBOX_CANCEL)
            b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(b);
    }
    SDL_MessageBoxData data{};
    data.flags = IconFlags(iconKind) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // The box has no parent window, so it can appear before any window exists.
    data.window = nullptr;
    data.title = caption ? caption : "";
    data.message = text ? text : "";
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();

    int pressed = -1;
    // SDL returns nonzero when it cannot show the box; the text still reaches stderr.
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return PrintBox(caption, text, codes.front());
    return GetMessageBoxResult(buttonSet, pressed);
}

int GetMessageBoxResult(int buttonSet, int pressed)
{
    const std::vector<int> codes = GetMessageBoxButtons(buttonSet);
    for (int c : codes) {
        // A pressed id is returned only if it belongs to this set.
        if (c == pressed)
            return c;
        // Closing the box counts as Cancel where there is one.
        if (pressed < 0 && c == MESSAGEBOX_CANCEL)
            return c;
    }
    // An id outside the set, or a close with no Cancel, yields OK.
    return MESSAGEBOX_OK;
}

} // namespace PAL
