/*
 * Checks the diagnostics helpers. These are splitting an extension string into names, exact lookup
 * in the resulting list, the text written to the OpenGL information file, and the switch's default
 * together with where its files are placed.
 */
#include <gtest/gtest.h>

#include "renderer/Renderer_Diagnostics.h"
#include "renderer/Renderer_OpenGLExtensions.h"

namespace {

// Each single space ends a name. A doubled space yields an empty name between the two, a trailing
// space adds nothing, and an empty string gives an empty list.
TEST(ExtensionStrings, SplitAtSingleSpaces) {
  const struct {
    const char* text;
    std::vector<std::string> names;
  } table[] = {{"GL_A GL_B", {"GL_A", "GL_B"}},
               {"WGL_A  WGL_B", {"WGL_A", "", "WGL_B"}},
               {"GL_A GL_B ", {"GL_A", "GL_B"}},
               {"", {}},
               {"ONE", {"ONE"}}};
  for (const auto& c : table) {
    Renderer::ExtensionList list;
    Renderer::SplitExtensionString(c.text, list);
    EXPECT_EQ(list, c.names) << '"' << c.text << '"';
  }
  Renderer::ExtensionList list{"kept"};
  // A null string leaves the list as it was instead of clearing it.
  Renderer::SplitExtensionString(nullptr, list);
  EXPECT_EQ(list, (Renderer::ExtensionList{"kept"}));
  // Names longer than any fixed buffer come through whole.
  const std::string longName(300, 'E');
  Renderer::ExtensionList longList;
  Renderer::SplitExtensionString(("GL_A " + longName + " GL_B").c_str(), longList);
  EXPECT_EQ(longList, (Renderer::ExtensionList{"GL_A", longName, "GL_B"}));
}

TEST(ExtensionStrings, LookupIsExactAndCaseSensitive) {
  const Renderer::ExtensionList list{"GL_ARB_multitexture", "GL_EXT_bgra"};
  EXPECT_TRUE(Renderer::HasExtension(list, "GL_ARB_multitexture"));
  EXPECT_FALSE(Renderer::HasExtension(list, "gl_arb_multitexture"));
  EXPECT_FALSE(Renderer::HasExtension(list, "GL_ARB_multi"));
}

TEST(Diagnostics, InformationFileText) {
  // Each section is a title, a dash rule as long as the title, then its lines, all ending in CRLF
  // and followed by a blank line. An empty WGL list still gets its heading and the blank line.
  const std::string text = Renderer::FormatOpenGLInformation("V", "R", "1.4", {"GL_A", "GL_B"}, "1.3", {"GLU_X"}, {});
  const std::string expected =
      "Vendor\r\n------\r\nV\r\n\r\n"
      "Renderer\r\n--------\r\nR\r\n\r\n"
      "OpenGL Version\r\n--------------\r\n1.4\r\n\r\n"
      "GL Extensions\r\n-------------\r\nGL_A\r\nGL_B\r\n\r\n"
      "GLU Version\r\n-----------\r\n1.3\r\n\r\n"
      "GLU Extensions\r\n--------------\r\nGLU_X\r\n\r\n"
      "WGL Extensions\r\n--------------\r\n\r\n";
  EXPECT_EQ(text, expected);
}

TEST(Diagnostics, SwitchIsOffByDefaultAndFilesGoBesideTheExecutable) {
  EXPECT_FALSE(Renderer::GetDiagnosticsSwitch());
  // The name is passed with a leading backslash. The result must end in the 17-character
  // "/DisplayModes.txt" and hold no backslash at all, so that separator comes out as a slash.
  const std::string path = Renderer::DiagnosticsFilePath("\\DisplayModes.txt");
  ASSERT_GE(path.size(), 17u);
  EXPECT_EQ(path.substr(path.size() - 17), "/DisplayModes.txt");
  EXPECT_EQ(path.find('\\'), std::string::npos);
}

}  // namespace
