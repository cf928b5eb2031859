/*
 * Builds and writes the plain-text diagnostic files kept in the executable's directory. A
 * file-local flag holds the on/off switch. Text is built in sections of title, dashed rule,
 * entries and a blank line, each line ending in CR LF. Files are opened in binary mode so those
 * line ends reach the disk unchanged. ErrorLog owns at most one open file handle.
 */
#include "renderer/Renderer_Diagnostics.h"

#include "pal/PAL_Executable.h"

namespace Renderer {

namespace {
bool g_diagnostics = false;

void AppendLine(std::string& text, const char* line) {
  // A null pointer writes an empty line.
  text += line != nullptr ? line : "";
  text += "\r\n";
}

void AppendSection(std::string& text, const char* title, const char* rule, const ExtensionList& list) {
  AppendLine(text, title);
  AppendLine(text, rule);
  for (const std::string& name : list) AppendLine(text, name.c_str());
  AppendLine(text, "");
}

void AppendSection(std::string& text, const char* title, const char* rule, const char* value) {
  AppendLine(text, title);
  AppendLine(text, rule);
  AppendLine(text, value);
  AppendLine(text, "");
}
}  // namespace

bool GetDiagnosticsSwitch() { return g_diagnostics; }

void SetDiagnosticsSwitch(bool on) { g_diagnostics = on; }

std::string DiagnosticsFilePath(const char* name) {
  std::string path = PAL::GetExecutableDirectory();
  path += '/';
  // The names carry the engine's leading backslash.
  while (*name == '\\' || *name == '/') ++name;
  // The name "\DisplayModes.txt" becomes the directory plus "/DisplayModes.txt"; every leading
  // separator is stripped, so the join has exactly one slash.
  path += name;
  return path;
}

void WriteDiagnosticsFile(const char* name, const std::string& text) {
  std::FILE* file = std::fopen(DiagnosticsFilePath(name).c_str(), "wb");
  // Failure is silent and does not stop the caller.
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

std::string FormatOpenGLInformation(const char* vendor, const char* renderer, const char* version,
                                    const ExtensionList& gl, const char* gluVersion,
                                    const ExtensionList& glu, const ExtensionList& wgl) {
  std::string text;
  AppendSection(text, "Vendor", "------", vendor);
  AppendSection(text, "Renderer", "--------", renderer);
  AppendSection(text, "OpenGL Version", "--------------", version);
  AppendSection(text, "GL Extensions", "-------------", gl);
  AppendSection(text, "GLU Version", "-----------", gluVersion);
  AppendSection(text, "GLU Extensions", "--------------", glu);
  AppendSection(text, "WGL Extensions", "--------------", wgl);
  return text;
}

ErrorLog::~ErrorLog() { Close(); }

void ErrorLog::Open() {
  // Closing first means a second Open does not leak the earlier handle; the file is truncated each
  // time.
  Close();
  m_file = std::fopen(DiagnosticsFilePath("\\OpenGLErrors.txt").c_str(), "wb");
}

void ErrorLog::Close() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
}

}  // namespace Renderer
