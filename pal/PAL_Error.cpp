/*
 * Reports failed system calls as fatal errors. SetWin32ErrorContext stores the call's names in
 * globals and clears errno and SDL's error before the call. ReportWin32Error then reads whichever
 * error the call left, formats it with FormatWin32Error, shows the error box and ends the process.
 */
#include "pal/PAL_Error.h"

#include "pal/PAL_MessageBox.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace PAL {

namespace {
// Main thread only.
std::string g_apiName;
std::string g_function;
std::string g_file;
int g_line = 0;

// Removes line breaks so the system text stays on the single line the box layout gives it.
std::string WithoutLineBreaks(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\r' && *p != '\n')
            out += *p;
    }
    return out;
}
} // namespace

void SetWin32ErrorContext(const char* apiName, const char* function, const char* file, int line)
{
    g_apiName = apiName ? apiName : "";
    g_function = function ? function : "";
    g_file = file ? file : "";
    g_line = line;
    // Clearing both errors here keeps a stale error from an earlier call out of the report.
    errno = 0;
    SDL_ClearError();
}

std::string FormatWin32Error(const char* apiName, int code, const char* systemText,
                             const char* function, const char* file, int line)
{
    // Built to the text's length, however long the names are.
    std::string text = "The \"";
    text += apiName ? apiName : "";
    text += "\" function failed with error ";
    text += std::to_string(code);
    text += ": ";
    text += systemText ? systemText : "";
    text += "\nEnclosing Function: ";
    text += function ? function : "";
    text += "\nFile: ";
    text += file ? file : "";
    text += "\nLine: ";
    text += std::to_string(line);
    return text;
}

void ReportWin32Error(bool failed)
{
    if (!failed)
        return;
    const int code = errno;
    std::string systemText;
    const char* sdlText = SDL_GetError();
    // SDL's text wins when it has one; otherwise errno's text; otherwise a fixed phrase.
    if (sdlText && *sdlText)
        systemText = WithoutLineBreaks(sdlText);
    else if (code != 0)
        systemText = WithoutLineBreaks(std::strerror(code));
    else
        systemText = "Unknown error";

    const std::string text = FormatWin32Error(g_apiName.c_str(), code, systemText.c_str(),
                                              g_function.c_str(), g_file.c_str(), g_line + 1);
    ShowMessageBox("Error", text.c_str(), MESSAGEBOX_ICON_ERROR, MESSAGEBOX_OK);
    // _Exit runs no exit handlers and does not flush stdio, so buffered output is flushed here
    // first.
    std::fflush(nullptr);
    // Hands the display mode back before the process goes.
    if (SDL_WasInit(0))
        SDL_Quit();
    // A failure never ends the process with the success code.
    std::_Exit(code != 0 ? code : 1);
}

} // namespace PAL
