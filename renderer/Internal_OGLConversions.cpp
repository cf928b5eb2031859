/*
 * Translates the engine's numbered render-state values into OpenGL enumerants, one switch per
 * enumeration, and gives the vertex count that a number of primitives needs; every function is a
 * pure lookup that makes no GL call.
 */
#include "renderer/Internal_OGLConversions.h"

#include <GL/gl.h>

namespace Renderer {

unsigned int ConvertBlendFactor(int factor) {
  switch (factor) {
    case 1: return GL_ONE;
    case 2: return GL_SRC_COLOR;
    case 3: return GL_ONE_MINUS_SRC_COLOR;
    case 4: return GL_DST_COLOR;
    case 5: return GL_ONE_MINUS_DST_COLOR;
    case 6: return GL_SRC_ALPHA;
    case 7: return GL_ONE_MINUS_SRC_ALPHA;
    case 8: return GL_DST_ALPHA;
    case 9: return GL_ONE_MINUS_DST_ALPHA;
    case 10: return GL_SRC_ALPHA_SATURATE;
    // 0 and any number outside 1 to 10 land here, so GL_ZERO doubles as the fallback.
    default: return GL_ZERO;
  }
}

unsigned int ConvertCompareFunction(int function) {
  switch (function) {
    case 1: return GL_LESS;
    case 2: return GL_EQUAL;
    case 3: return GL_LEQUAL;
    case 4: return GL_GREATER;
    case 5: return GL_GEQUAL;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_ALWAYS;
    default: return GL_NEVER;
  }
}

unsigned int ConvertStencilOperation(int operation) {
  switch (operation) {
    case 1: return GL_ZERO;
    case 2: return GL_REPLACE;
    case 3: return GL_INCR;
    case 4: return GL_DECR;
    case 5: return GL_INVERT;
    default: return GL_KEEP;
  }
}

unsigned int ConvertFogMode(int mode) {
  switch (mode) {
    case 0: return GL_LINEAR;
    case 1: return GL_EXP;
    default: return GL_EXP2;
  }
}

unsigned int ConvertFillMode(int mode) {
  switch (mode) {
    case 0: return GL_POINT;
    case 1: return GL_LINE;
    default: return GL_FILL;
  }
}

// Only 1 selects smooth shading; 0 and every other value give flat.
unsigned int ConvertShadeModel(int mode) { return mode == 1 ? GL_SMOOTH : GL_FLAT; }

// Only 0 culls back faces; any other value culls front faces.
unsigned int ConvertCullFace(int face) { return face == 0 ? GL_BACK : GL_FRONT; }

unsigned int ConvertTextureEnvironmentMode(int mode) {
  switch (mode) {
    case 0: return GL_REPLACE;
    case 1: return GL_DECAL;
    case 2: return GL_MODULATE;
    default: return GL_BLEND;
  }
}

unsigned int ConvertTextureWrap(int wrap) {
  switch (wrap) {
    case 0: return GL_REPEAT;
    case 2: return GL_CLAMP_TO_EDGE;
    case 3: return GL_CLAMP_TO_BORDER;
    // Value 1 has no case of its own and reaches GL_CLAMP through the default.
    default: return GL_CLAMP;
  }
}

// Type 3 has no case, so it returns false and mode keeps whatever the caller put in it.
bool ConvertPrimitiveType(int type, unsigned int& mode) {
  switch (type) {
    case 0: mode = GL_POINTS; return true;
    case 1: mode = GL_LINES; return true;
    case 2: mode = GL_LINE_STRIP; return true;
    case 4: mode = GL_TRIANGLES; return true;
    case 5: mode = GL_TRIANGLE_STRIP; return true;
    case 6: mode = GL_TRIANGLE_FAN; return true;
    default: return false;
  }
}

// For example, 5 triangles (type 4) need 15 vertices, a 5-triangle strip or fan (5 or 6) needs 7,
// and a 3-segment line strip (2) needs 4; type 3 gives 0, matching ConvertPrimitiveType.
int VertexCountForPrimitives(int type, int count) {
  switch (type) {
    case 0: return count;
    case 1: return 2 * count;
    case 2: return count + 1;
    case 4: return 3 * count;
    case 5:
    case 6: return count + 2;
    default: return 0;
  }
}

}  // namespace Renderer
