/*
 * Tests the functions that turn the renderer's numbered settings into OpenGL enums. Each table row
 * pairs an input number with the enum expected. Rows past the last valid number, or below zero,
 * pin down the value each function falls back to. The last test also checks which primitive types
 * can be drawn and how many vertices a given number of primitives needs.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "renderer/Internal_OGLConversions.h"

namespace {

struct Mapping {
  int number;
  unsigned int expected;
};

TEST(OGLConversions, BlendFactorsWithFallbackToZero) {
  // Numbers 0 to 10 map in order; 11 and -1 both fall back to GL_ZERO.
  const Mapping table[] = {{0, GL_ZERO},
                           {1, GL_ONE},
                           {2, GL_SRC_COLOR},
                           {3, GL_ONE_MINUS_SRC_COLOR},
                           {4, GL_DST_COLOR},
                           {5, GL_ONE_MINUS_DST_COLOR},
                           {6, GL_SRC_ALPHA},
                           {7, GL_ONE_MINUS_SRC_ALPHA},
                           {8, GL_DST_ALPHA},
                           {9, GL_ONE_MINUS_DST_ALPHA},
                           {10, GL_SRC_ALPHA_SATURATE},
                           {11, GL_ZERO},
                           {-1, GL_ZERO}};
  for (const Mapping& m : table) EXPECT_EQ(Renderer::ConvertBlendFactor(m.number), m.expected) << m.number;
}

TEST(OGLConversions, CompareFunctionsKeepGreaterEqualBeforeNotEqual) {
  // This numbering puts GL_GEQUAL at 5 and GL_NOTEQUAL at 6, the reverse of the order of their
  // OpenGL enum values, so the mapping cannot be an offset from GL_NEVER. Out-of-range 8 and -3
  // give GL_NEVER.
  const Mapping table[] = {{0, GL_NEVER},   {1, GL_LESS},   {2, GL_EQUAL},    {3, GL_LEQUAL},
                           {4, GL_GREATER}, {5, GL_GEQUAL}, {6, GL_NOTEQUAL}, {7, GL_ALWAYS},
                           {8, GL_NEVER},   {-3, GL_NEVER}};
  for (const Mapping& m : table) EXPECT_EQ(Renderer::ConvertCompareFunction(m.number), m.expected) << m.number;
}

TEST(OGLConversions, StencilOperationsWithFallbackToKeep) {
  // 6, one past GL_INVERT, falls back to GL_KEEP.
  const Mapping table[] = {{0, GL_KEEP}, {1, GL_ZERO}, {2, GL_REPLACE}, {3, GL_INCR},
                           {4, GL_DECR}, {5, GL_INVERT}, {6, GL_KEEP}};
  for (const Mapping& m : table) EXPECT_EQ(Renderer::ConvertStencilOperation(m.number), m.expected) << m.number;
}

TEST(OGLConversions, SmallerTables) {
  EXPECT_EQ(Renderer::ConvertFogMode(0), GLenum(GL_LINEAR));
  EXPECT_EQ(Renderer::ConvertFogMode(1), GLenum(GL_EXP));
  // Fog numbers other than 0 and 1, here 7, give GL_EXP2.
  EXPECT_EQ(Renderer::ConvertFogMode(7), GLenum(GL_EXP2));
  EXPECT_EQ(Renderer::ConvertFillMode(0), GLenum(GL_POINT));
  EXPECT_EQ(Renderer::ConvertFillMode(1), GLenum(GL_LINE));
  EXPECT_EQ(Renderer::ConvertFillMode(2), GLenum(GL_FILL));
  // Each out-of-range input below checks a fallback: fill 9 gives GL_FILL, cull 5 gives GL_FRONT,
  // texture mode 12 gives GL_BLEND and wrap 4 gives GL_CLAMP.
  EXPECT_EQ(Renderer::ConvertFillMode(9), GLenum(GL_FILL));
  EXPECT_EQ(Renderer::ConvertShadeModel(1), GLenum(GL_SMOOTH));
  EXPECT_EQ(Renderer::ConvertShadeModel(0), GLenum(GL_FLAT));
  EXPECT_EQ(Renderer::ConvertCullFace(0), GLenum(GL_BACK));
  EXPECT_EQ(Renderer::ConvertCullFace(5), GLenum(GL_FRONT));
  EXPECT_EQ(Renderer::ConvertTextureEnvironmentMode(0), GLenum(GL_REPLACE));
  EXPECT_EQ(Renderer::ConvertTextureEnvironmentMode(1), GLenum(GL_DECAL));
  EXPECT_EQ(Renderer::ConvertTextureEnvironmentMode(2), GLenum(GL_MODULATE));
  EXPECT_EQ(Renderer::ConvertTextureEnvironmentMode(3), GLenum(GL_BLEND));
  EXPECT_EQ(Renderer::ConvertTextureEnvironmentMode(12), GLenum(GL_BLEND));
  EXPECT_EQ(Renderer::ConvertTextureWrap(0), GLenum(GL_REPEAT));
  EXPECT_EQ(Renderer::ConvertTextureWrap(1), GLenum(GL_CLAMP));
  EXPECT_EQ(Renderer::ConvertTextureWrap(2), GLenum(GL_CLAMP_TO_EDGE));
  EXPECT_EQ(Renderer::ConvertTextureWrap(3), GLenum(GL_CLAMP_TO_BORDER));
  EXPECT_EQ(Renderer::ConvertTextureWrap(4), GLenum(GL_CLAMP));
}

TEST(OGLConversions, PrimitiveTypesAndVertexCounts) {
  struct Case {
    int type;
    bool draws;
    unsigned int mode;
    int verticesForThree;
  };
  const Case table[] = {{0, true, GL_POINTS, 3},         {1, true, GL_LINES, 6},
                        {2, true, GL_LINE_STRIP, 4},     {3, false, 0, 0},
                        {4, true, GL_TRIANGLES, 9},      {5, true, GL_TRIANGLE_STRIP, 5},
                        {6, true, GL_TRIANGLE_FAN, 5},   {7, false, 0, 0}};
  for (const Case& c : table) {
    unsigned int mode = 0;
    EXPECT_EQ(Renderer::ConvertPrimitiveType(c.type, mode), c.draws) << c.type;
    // The mode is checked only when the type draws.
    if (c.draws) {
      EXPECT_EQ(mode, c.mode) << c.type;
    }
    EXPECT_EQ(Renderer::VertexCountForPrimitives(c.type, 3), c.verticesForThree) << c.type;
  }
}

}  // namespace
