#pragma once
// Engine numbering of blend factors, compare functions, primitive types and
// the other enumerations of the render states, mapped to OpenGL values.
// A number outside a table falls back to the table's last entry.

namespace Renderer {

unsigned int ConvertBlendFactor(int factor);
unsigned int ConvertCompareFunction(int function);
unsigned int ConvertStencilOperation(int operation);
unsigned int ConvertFogMode(int mode);
unsigned int ConvertFillMode(int mode);
unsigned int ConvertShadeModel(int mode);
unsigned int ConvertCullFace(int face);
unsigned int ConvertTextureEnvironmentMode(int mode);
unsigned int ConvertTextureWrap(int wrap);

// False for primitive type 3 and unknown types: nothing is drawn.
bool ConvertPrimitiveType(int type, unsigned int& mode);

// Vertices DrawPrimitives sends for n primitives of the type (0 when the
// type draws nothing).
int VertexCountForPrimitives(int type, int count);

}  // namespace Renderer
