#pragma once
#include <cstdio>
#include <string>

#include "renderer/Renderer_OpenGLExtensions.h"

namespace Renderer {

// The engine debug switch for the diagnostic text files beside the
// executable; off unless a program turns it on.
bool GetDiagnosticsSwitch();
void SetDiagnosticsSwitch(bool on);

// Native path of a file in the executable's directory; the name is given
// with its leading backslash ("\\DisplayModes.txt").
std::string DiagnosticsFilePath(const char* name);

// Writes text to a file (CR LF line ends already in the text); nothing when
// the file cannot be opened.
void WriteDiagnosticsFile(const char* name, const std::string& text);

// The text of the OpenGL information file.
std::string FormatOpenGLInformation(const char* vendor, const char* renderer, const char* version,
                                    const ExtensionList& gl, const char* gluVersion,
                                    const ExtensionList& glu, const ExtensionList& wgl);

// The OpenGL error file: created empty and kept open while the renderer
// lives, when the switch was on at the renderer's construction.
class ErrorLog {
 public:
  ErrorLog() = default;
  ~ErrorLog();
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  void Open();
  void Close();
  bool IsOpen() const { return m_file != nullptr; }

 private:
  std::FILE* m_file = nullptr;
};

}  // namespace Renderer
