/*
 * Implements the OpenGL fixed-function side of OGLRenderer. Each Set call stores the state in a
 * member and sends it to the device at once, and each Get call copies the stored member back out,
 * so reads never query the device. Texture unit state goes through SelectTextureUnit and then
 * ApplyTextureUnit, which reads the texture bound for the current unit, so a unit with no texture
 * set gets none of its state applied. Lights are flattened into LightParameters before ApplyLight
 * sends them. The array setters, index setters and draw calls share the array members, while
 * DrawSurface queues raster commands and DrawSurfaceNow draws a surface immediately.
 */
#include "renderer/Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <typeinfo>

#include "renderer/Internal_OGLConversions.h"
#include "renderer/Renderer_DirectionalLight.h"
#include "renderer/Renderer_DrawSurfaceCommand.h"
#include "renderer/Renderer_GLEntryPoints.h"
#include "renderer/Renderer_PointLight.h"
#include "renderer/Renderer_SpotLight.h"

namespace Renderer {

namespace {

// Copies a state's values but not its base tag or reference count.
template <class T>
void CopyValues(T& to, const T& from) {
  // The destination's tag is saved first because the whole-object assignment below overwrites it;
  // it is restored right after, so only the value fields change.
  const int tag = to.tag;
  static_cast<T&>(to) = from;
  to.tag = tag;
}

// Maps a bool onto the glEnable/glDisable pair so each setter can forward its enabled flag in one
// call.
void Enable(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

// Turns a client array on when there is data for it, off otherwise; true
// when the caller should point it at the data.
bool ClientArray(GLenum array, const void* data) {
  if (data == nullptr) {
    glDisableClientState(array);
    return false;
  }
  glEnableClientState(array);
  return true;
}

// Writes four floats in r, g, b, a order, the layout the GL *fv colour calls expect; out must hold
// at least four.
void ColorToFloats(const Math::Color& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

// ---- render states ---------------------------------------------------------

void OGLRenderer::SetMaterial(const Material& state) {
  // The stored copy is updated before the device calls, and shininess is passed by address from
  // that member rather than from the caller's object.
  CopyValues(m_materialState, state);
  float c[4];
  ColorToFloats(state.ambient, c);
  // The same scratch array is refilled for each colour, which works because glMaterialfv reads the
  // values during the call.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
  ColorToFloats(state.diffuse, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
  ColorToFloats(state.specular, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
  ColorToFloats(state.emission, c);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
  // GL_SHININESS takes a single float, so only the first element behind the pointer is read.
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &m_materialState.shininess);
}

void OGLRenderer::SetNormalizeNormals(const NormalizeNormalsState& state) {
  CopyValues(m_normalizeNormalsState, state);
  Enable(GL_NORMALIZE, state.enabled);
}

void OGLRenderer::SetLighting(const LightingState& state) {
  CopyValues(m_lightingState, state);
  Enable(GL_LIGHTING, state.enabled);
  // Local viewer is a boolean in GL but is sent through the float call, hence 1.0f or 0.0f.
  glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.localViewer ? 1.0f : 0.0f);
  float c[4];
  ColorToFloats(state.ambient, c);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

// Shared body for the eight texture unit setters. The stored copy is taken first, and
// ApplyTextureUnit is given that member rather than the caller's argument, so the device always
// receives what Get would later return.
template <class UnitState>
void OGLRenderer::SetUnit(UnitState& current, const UnitState& state, int unit) {
  CopyValues(current, state);
  SelectTextureUnit(unit);
  ApplyTextureUnit(current);
}

// Each setter pairs its own member with a fixed unit index from 0 to 7; SelectTextureUnit falls
// back to unit 0 when the device has fewer units.
void OGLRenderer::SetTextureUnit0(const TextureUnit0State& state) { SetUnit(m_textureUnit0State, state, 0); }
void OGLRenderer::SetTextureUnit1(const TextureUnit1State& state) { SetUnit(m_textureUnit1State, state, 1); }
void OGLRenderer::SetTextureUnit2(const TextureUnit2State& state) { SetUnit(m_textureUnit2State, state, 2); }
void OGLRenderer::SetTextureUnit3(const TextureUnit3State& state) { SetUnit(m_textureUnit3State, state, 3); }
void OGLRenderer::SetTextureUnit4(const TextureUnit4State& state) { SetUnit(m_textureUnit4State, state, 4); }
void OGLRenderer::SetTextureUnit5(const TextureUnit5State& state) { SetUnit(m_textureUnit5State, state, 5); }
void OGLRenderer::SetTextureUnit6(const TextureUnit6State& state) { SetUnit(m_textureUnit6State, state, 6); }
void OGLRenderer::SetTextureUnit7(const TextureUnit7State& state) { SetUnit(m_textureUnit7State, state, 7); }

void OGLRenderer::SetLine(const LineState& state) {
  CopyValues(m_lineState, state);
  glLineWidth(state.width);
}

void OGLRenderer::SetPoint(const PointState& state) {
  CopyValues(m_pointState, state);
  glPointSize(state.size);
}

void OGLRenderer::SetDithering(const DitheringState& state) {
  CopyValues(m_ditheringState, state);
  Enable(GL_DITHER, state.enabled);
}

void OGLRenderer::SetTriangleOffset(const TriangleOffsetState& state) {
  CopyValues(m_triangleOffsetState, state);
  Enable(GL_POLYGON_OFFSET_FILL, state.enabled);
  // The offset factor and units are sent even when the fill offset is disabled, so they are
  // already in place once it is enabled.
  glPolygonOffset(state.factor, state.units);
}

void OGLRenderer::SetStencilBuffer(const StencilBufferState& state) {
  CopyValues(m_stencilBufferState, state);
  // Stencil write mask, test function and operations are all sent on every call, whether or not
  // the test is enabled.
  Enable(GL_STENCIL_TEST, state.enabled);
  glStencilMask(state.writeMask);
  glStencilFunc(ConvertCompareFunction(state.compareFunction), state.reference, state.compareMask);
  glStencilOp(ConvertStencilOperation(state.failOperation), ConvertStencilOperation(state.depthFailOperation),
              ConvertStencilOperation(state.passOperation));
}

void OGLRenderer::SetDepthBuffer(const DepthBufferState& state) {
  CopyValues(m_depthBufferState, state);
  Enable(GL_DEPTH_TEST, state.testEnabled);
  // The write mask is independent of the test flag: depth can be written with testing off, or
  // tested without being written.
  glDepthMask(state.writeEnabled ? GL_TRUE : GL_FALSE);
  glDepthFunc(ConvertCompareFunction(state.compareFunction));
}

void OGLRenderer::SetShading(const ShadingState& state) {
  CopyValues(m_shadingState, state);
  glShadeModel(ConvertShadeModel(state.mode));
}

void OGLRenderer::SetFilling(const FillingState& state) {
  CopyValues(m_fillingState, state);
  glPolygonMode(GL_FRONT_AND_BACK, ConvertFillMode(state.mode));
}

void OGLRenderer::SetFog(const FogState& state) {
  CopyValues(m_fogState, state);
  Enable(GL_FOG, state.enabled);
  // Only the parameters used by the chosen mode matter to the device, but density, start and end
  // are all sent so that switching the mode later needs no other call.
  glFogi(GL_FOG_MODE, static_cast<GLint>(ConvertFogMode(state.mode)));
  float c[4];
  ColorToFloats(state.color, c);
  glFogfv(GL_FOG_COLOR, c);
  glFogf(GL_FOG_DENSITY, state.density);
  glFogf(GL_FOG_START, state.start);
  glFogf(GL_FOG_END, state.end);
}

void OGLRenderer::SetCulling(const CullingState& state) {
  CopyValues(m_cullingState, state);
  Enable(GL_CULL_FACE, state.enabled);
  glCullFace(ConvertCullFace(state.face));
}

void OGLRenderer::SetAlphaTesting(const AlphaTestingState& state) {
  CopyValues(m_alphaTestingState, state);
  Enable(GL_ALPHA_TEST, state.enabled);
  glAlphaFunc(ConvertCompareFunction(state.compareFunction), state.reference);
}

void OGLRenderer::SetAlphaBlending(const AlphaBlendingState& state) {
  CopyValues(m_alphaBlendingState, state);
  Enable(GL_BLEND, state.enabled);
  glBlendFunc(ConvertBlendFactor(state.source), ConvertBlendFactor(state.destination));
}

void OGLRenderer::SetScissor(const ScissorState& state) {
  CopyValues(m_scissorState, state);
  Enable(GL_SCISSOR_TEST, state.enabled);
  glScissor(state.x, state.y, state.width, state.height);
}

void OGLRenderer::SetColorMask(const ColorMaskState& state) {
  CopyValues(m_colorMaskState, state);
  glColorMask(state.red ? GL_TRUE : GL_FALSE, state.green ? GL_TRUE : GL_FALSE,
              state.blue ? GL_TRUE : GL_FALSE, state.alpha ? GL_TRUE : GL_FALSE);
}

// Each getter copies the stored state into the caller's object and keeps that object's own tag.
void OGLRenderer::GetMaterial(Material& state) const { CopyValues(state, m_materialState); }
void OGLRenderer::GetNormalizeNormals(NormalizeNormalsState& state) const { CopyValues(state, m_normalizeNormalsState); }
void OGLRenderer::GetLighting(LightingState& state) const { CopyValues(state, m_lightingState); }
void OGLRenderer::GetTextureUnit7(TextureUnit7State& state) const { CopyValues(state, m_textureUnit7State); }
void OGLRenderer::GetTextureUnit6(TextureUnit6State& state) const { CopyValues(state, m_textureUnit6State); }
void OGLRenderer::GetTextureUnit5(TextureUnit5State& state) const { CopyValues(state, m_textureUnit5State); }
void OGLRenderer::GetTextureUnit4(TextureUnit4State& state) const { CopyValues(state, m_textureUnit4State); }
void OGLRenderer::GetTextureUnit3(TextureUnit3State& state) const { CopyValues(state, m_textureUnit3State); }
void OGLRenderer::GetTextureUnit2(TextureUnit2State& state) const { CopyValues(state, m_textureUnit2State); }
void OGLRenderer::GetTextureUnit1(TextureUnit1State& state) const { CopyValues(state, m_textureUnit1State); }
void OGLRenderer::GetTextureUnit0(TextureUnit0State& state) const { CopyValues(state, m_textureUnit0State); }
void OGLRenderer::GetLine(LineState& state) const { CopyValues(state, m_lineState); }
void OGLRenderer::GetPoint(PointState& state) const { CopyValues(state, m_pointState); }
void OGLRenderer::GetDithering(DitheringState& state) const { CopyValues(state, m_ditheringState); }
void OGLRenderer::GetTriangleOffset(TriangleOffsetState& state) const { CopyValues(state, m_triangleOffsetState); }
void OGLRenderer::GetStencilBuffer(StencilBufferState& state) const { CopyValues(state, m_stencilBufferState); }
void OGLRenderer::GetDepthBuffer(DepthBufferState& state) const { CopyValues(state, m_depthBufferState); }
void OGLRenderer::GetShading(ShadingState& state) const { CopyValues(state, m_shadingState); }
void OGLRenderer::GetFilling(FillingState& state) const { CopyValues(state, m_fillingState); }
void OGLRenderer::GetFog(FogState& state) const { CopyValues(state, m_fogState); }
void OGLRenderer::GetCulling(CullingState& state) const { CopyValues(state, m_cullingState); }
void OGLRenderer::GetAlphaTesting(AlphaTestingState& state) const { CopyValues(state, m_alphaTestingState); }
void OGLRenderer::GetAlphaBlending(AlphaBlendingState& state) const { CopyValues(state, m_alphaBlendingState); }
void OGLRenderer::GetScissor(ScissorState& state) const { CopyValues(state, m_scissorState); }
void OGLRenderer::GetColorMask(ColorMaskState& state) const { CopyValues(state, m_colorMaskState); }

// ---- textures --------------------------------------------------------------

void OGLRenderer::SelectTextureUnit(int unit) {
  GLEntryPoints& ep = GetGLEntryPoints();
  // Multitexture is used only when available and the unit is below both the device's count and
  // kTextureUnits. For example, with four device units, unit 5 takes the else branch.
  if (m_multitexture && unit >= 0 && unit < m_textureUnits && unit < kTextureUnits) {
    m_currentTextureUnit = unit;
    ep.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
  } else {
    // The fallback records unit 0 as current, so ApplyTextureUnit then reads m_boundTextures[0].
    m_currentTextureUnit = 0;
    // Unit 0 must also be the device's active unit, or the state or texture
    // meant for it would land on whichever unit was selected last.
    if (m_multitexture) ep.glActiveTextureARB(GL_TEXTURE0_ARB);
  }
}

void OGLRenderer::ApplyTextureUnit(const TexturingState& state) {
  // State is applied only while a texture is bound on the current unit; otherwise the call leaves
  // the device untouched and the state is kept only in the stored member.
  ITexture* texture = m_boundTextures[m_currentTextureUnit].Get();
  if (texture == nullptr) return;
  const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
  const bool mipmapped = texture->HasMipmaps();
  // Both filters start as GL_NEAREST, which is what any filter value other than 0 or 1 ends up
  // using.
  GLint magnification = GL_NEAREST, minification = GL_NEAREST;
  // Filter 1 is linear. With mipmaps, minification blends between levels; without them it is plain
  // linear.
  if (state.filter == 1) {
    magnification = GL_LINEAR;
    minification = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
  } else if (state.filter == 0) {
    minification = mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
  }
  // The enable flag applies to the 1D or 2D target chosen above, so switching dimension does not
  // disable the other target.
  Enable(target, state.enabled);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(ConvertTextureEnvironmentMode(state.mode)));
  glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(ConvertTextureWrap(state.wrapS)));
  // A 1D texture has no T coordinate, so its T wrap is left alone.
  if (!state.oneDimensional)
    glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(ConvertTextureWrap(state.wrapT)));

  // With generation off, a 1D texture turns off only S, leaving T, R and Q as they were on this
  // unit.
  if (!state.generateCoordinates) {
    glDisable(GL_TEXTURE_GEN_S);
    if (!state.oneDimensional) {
      glDisable(GL_TEXTURE_GEN_T);
      glDisable(GL_TEXTURE_GEN_R);
      glDisable(GL_TEXTURE_GEN_Q);
    }
  } else if (state.oneDimensional) {
    // A 1D texture generates S from the plane stored by SetTextureGenerationPlane, in object
    // space.
    glEnable(GL_TEXTURE_GEN_S);
    const float plane[4] = {m_textureGenerationPlane.x, m_textureGenerationPlane.y,
                            m_textureGenerationPlane.z, m_textureGenerationPlane.w};
    glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  } else {
    // 2D generation maps S, T, R and Q to eye-space x, y, z and w through identity planes, so the
    // coordinates equal the eye-space position.
    static const float planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum generation[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                         GL_TEXTURE_GEN_Q};
    for (int i = 0; i < 4; ++i) {
      glEnable(generation[i]);
      glTexGenfv(coordinates[i], GL_EYE_PLANE, planes[i]);
      glTexGeni(coordinates[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    }
  }
}

void OGLRenderer::SetTexture(int unit, const Core::Pointer<ITexture>& texture) {
  // Indices outside kTextureUnits are ignored, while a unit the device lacks still selects unit 0
  // through SelectTextureUnit.
  if (unit < 0 || unit >= kTextureUnits) return;
  SelectTextureUnit(unit);
  // The slot is assigned before binding so ApplyTextureUnit and GetTexture see the new texture.
  m_boundTextures[unit] = texture;
  ITexture* bound = m_boundTextures[unit].Get();
  if (bound != nullptr) {
    // A software device keeps a copy of the fragment state (tens of KB) for
    // every texture change until its commands run; handing them over every
    // so many changes bounds that memory without changing a pixel.
    if (bound->GetHandle() != m_lastTextureHandle) {
      m_lastTextureHandle = bound->GetHandle();
      if (++m_textureChanges % kTextureChangesPerFlush == 0) glFlush();
    }
    // A texture kind of 1 binds to GL_TEXTURE_2D; every other kind binds to GL_TEXTURE_1D.
    glBindTexture(bound->GetTextureKind() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D, bound->GetHandle());
  } else {
    // With no texture, both targets are reset to 0 because the kind of the texture being replaced
    // is not known here.
    glBindTexture(GL_TEXTURE_1D, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

Core::Pointer<ITexture> OGLRenderer::GetTexture(int unit) const {
  if (unit < 0 || unit >= kTextureUnits) return Core::Pointer<ITexture>();
  return m_boundTextures[unit];
}

void OGLRenderer::SetTextureGenerationPlane(const Math::Vector4D& plane) { m_textureGenerationPlane = plane; }

// ---- lights and colour -----------------------------------------------------

namespace {
// Copies the colours and enabled flag, which every light kind shares.
void CopyColors(const Light& light, LightParameters& p) {
  ColorToFloats(light.ambient, p.ambient);
  ColorToFloats(light.diffuse, p.diffuse);
  ColorToFloats(light.specular, p.specular);
  p.enabled = light.enabled;
}
void CopyVector(const Math::Vector3D& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
}  // namespace

void OGLRenderer::SetLight(int index, const Core::Pointer<Light>& light) {
  // Out-of-range indices are ignored without storing anything.
  if (index < 0 || index >= kLights) return;
  m_lights[index] = light;
  if (light.Get() == nullptr) {
    // A null light applies a default-constructed parameter set, shared as a static so nothing is
    // built per call.
    static const LightParameters kOff;
    ApplyLight(index, kOff);
    return;
  }
  LightParameters p;
  // Matching is on the exact dynamic type, so a class derived from one of these three falls
  // through to the final else.
  const std::type_info& type = typeid(*light.Get());
  if (type == typeid(DirectionalLight)) {
    const auto& l = static_cast<const DirectionalLight&>(*light.Get());
    // Kind values used by ApplyLight: 0 is point, 1 is spot, 2 is directional.
    p.kind = 2;
    CopyColors(l, p);
    CopyVector(l.direction, p.direction);
  } else if (type == typeid(PointLight)) {
    const auto& l = static_cast<const PointLight&>(*light.Get());
    p.kind = 0;
    CopyColors(l, p);
    CopyVector(l.position, p.position);
    p.constantAttenuation = l.constantAttenuation;
    p.linearAttenuation = l.linearAttenuation;
    p.quadraticAttenuation = l.quadraticAttenuation;
  } else if (type == typeid(SpotLight)) {
    const auto& l = static_cast<const SpotLight&>(*light.Get());
    p.kind = 1;
    CopyColors(l, p);
    CopyVector(l.position, p.position);
    CopyVector(l.direction, p.direction);
    p.exponent = l.exponent;
    p.cutOff = l.cutOff;
    p.constantAttenuation = l.constantAttenuation;
    p.linearAttenuation = l.linearAttenuation;
    p.quadraticAttenuation = l.quadraticAttenuation;
  } else {
    // An unrecognised type is still stored in m_lights, but nothing is sent to the device, so the
    // GL light keeps its previous settings.
    return;
  }
  ApplyLight(index, p);
}

void OGLRenderer::ApplyLight(int index, const LightParameters& p) {
  if (index < 0 || index >= kLights) return;
  const GLenum light = GL_LIGHT0 + index;
  // Colours and the enable flag are sent before the branch on kind, so every kind gets them.
  Enable(light, p.enabled);
  glLightfv(light, GL_AMBIENT, p.ambient);
  glLightfv(light, GL_DIFFUSE, p.diffuse);
  glLightfv(light, GL_SPECULAR, p.specular);
  if (p.kind == 2) {
    // The direction is negated and w set to 0 to make GL treat it as a light at infinity. For
    // example, a direction of (0,-1,0), pointing down, becomes position (0,1,0,0), with the light
    // above. Attenuation is skipped, since directional lights have none.
    const float position[4] = {-p.direction[0], -p.direction[1], -p.direction[2], 0.0f};
    glLightfv(light, GL_POSITION, position);
    return;
  }
  // Point and spot lights have w of 1, a position in space.
  const float position[4] = {p.position[0], p.position[1], p.position[2], 1.0f};
  glLightfv(light, GL_POSITION, position);
  if (p.kind == 1) {
    // The spot direction is sent as given, unlike the directional case, because GL_SPOT_DIRECTION
    // points away from the light.
    glLightf(light, GL_SPOT_CUTOFF, p.cutOff);
    glLightfv(light, GL_SPOT_DIRECTION, p.direction);
    glLightf(light, GL_SPOT_EXPONENT, p.exponent);
  } else if (p.kind == 0) {
    // A cutoff of 180 turns off the spot cone, so a point light reusing a unit that last held a
    // spot light shines in all directions.
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
  }
  if (p.kind == 0 || p.kind == 1) {
    glLightf(light, GL_CONSTANT_ATTENUATION, p.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, p.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, p.quadraticAttenuation);
  }
}

Core::Pointer<Light> OGLRenderer::GetLight(int index) const {
  if (index < 0 || index >= kLights) return Core::Pointer<Light>();
  return m_lights[index];
}

void OGLRenderer::SetCurrentColor(const Math::Color& color) {
  m_currentColor = color;
  // The colour is kept for GetCurrentColor as well as sent to GL.
  glColor4f(color.r, color.g, color.b, color.a);
}

Math::Color OGLRenderer::GetCurrentColor() const { return m_currentColor; }

// ---- client arrays ---------------------------------------------------------

void OGLRenderer::SetVertexArray(const void* positions) {
  // The pointer is stored even when null; Draw and DrawRange check this member before drawing.
  m_vertexArray = positions;
  // Positions are read as three tightly packed floats per vertex.
  if (ClientArray(GL_VERTEX_ARRAY, positions)) glVertexPointer(3, GL_FLOAT, 0, positions);
}

void OGLRenderer::SetNormalArray(const void* normals) {
  m_normalArray = normals;
  if (ClientArray(GL_NORMAL_ARRAY, normals)) glNormalPointer(GL_FLOAT, 0, normals);
}

void OGLRenderer::SetColorArray(const Math::Color* colors) {
  m_colorArray = colors;
  if (ClientArray(GL_COLOR_ARRAY, colors)) glColorPointer(4, GL_FLOAT, 0, colors);
}

void OGLRenderer::SetSecondaryColorArray(const Math::Color* colors) {
  m_secondaryColorArray = colors;
  GLEntryPoints& ep = GetGLEntryPoints();
  // When the secondary colour extension entry point is missing, null is passed, so the array is
  // disabled and the pointer call is never made.
  if (ClientArray(GL_SECONDARY_COLOR_ARRAY, ep.glSecondaryColorPointerEXT != nullptr ? colors : nullptr))
    ep.glSecondaryColorPointerEXT(3, GL_FLOAT, sizeof(Math::Color), colors);
}

void OGLRenderer::SetTexCoordArray(int unit, const void* coordinates) {
  if (unit < 0 || unit >= kTextureUnits) return;
  // A single member holds the last coordinates, whatever the unit.
  m_texCoordArray = coordinates;
  GLEntryPoints& ep = GetGLEntryPoints();
  // The client unit is switched only when the device has that unit. Otherwise the array setup
  // below lands on whichever client unit was active before.
  if (m_multitexture && unit < m_textureUnits) ep.glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
  // Coordinates are two tightly packed floats per vertex.
  if (ClientArray(GL_TEXTURE_COORD_ARRAY, coordinates)) glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
}

void OGLRenderer::SetIndexArray32(const uint32_t* indices) {
  m_indexArray = indices;
  // The width flag tells DrawStored both the element type and the byte step for offsetting into
  // the array.
  m_indices16 = false;
}

void OGLRenderer::SetIndexArray16(const uint16_t* indices) {
  m_indexArray = indices;
  m_indices16 = true;
}

// ---- draw calls ------------------------------------------------------------

void OGLRenderer::SetPrimitiveType(int type) { m_primitiveType = type; }

int OGLRenderer::GetPrimitiveType() const { return m_primitiveType; }

void OGLRenderer::DrawStored() {
  GLenum mode;
  // Nothing is drawn for an unknown primitive type or a count of zero or less.
  if (!ConvertPrimitiveType(m_primitiveType, mode) || m_drawCount <= 0) return;
  if (m_indexArray != nullptr) {
    const size_t size = m_indices16 ? sizeof(uint16_t) : sizeof(uint32_t);
    // The start is offset in bytes by element size. For example, first 10 with 16-bit indices
    // starts 20 bytes in.
    const auto* base = static_cast<const uint8_t*>(m_indexArray) + static_cast<size_t>(m_drawFirst) * size;
    glDrawElements(mode, m_drawCount, m_indices16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, base);
  } else {
    glDrawArrays(mode, m_drawFirst, m_drawCount);
  }
}

void OGLRenderer::Draw(int count) {
  m_drawCount = count;
  m_drawFirst = 0;
  // Draw always starts at element 0 and needs a vertex array set.
  if (m_vertexArray != nullptr && count != 0) DrawStored();
  // The count is cleared afterwards so no later DrawStored call reuses it.
  m_drawCount = 0;
}

void OGLRenderer::DrawRange(int first, int last) {
  m_drawFirst = first;
  m_drawLast = last;
  // The range is inclusive. For example, first 3 and last 7 draw 5 elements; last below first
  // gives zero or less, which DrawStored skips.
  m_drawCount = last - first + 1;
  if (m_vertexArray != nullptr && m_drawCount != 0 && first >= 0) DrawStored();
  m_drawCount = 0;
  m_drawFirst = 0;
  m_drawLast = 0;
}

void OGLRenderer::DrawPrimitives(int type, int firstVertex, int primitiveCount) {
  GLenum mode;
  if (!ConvertPrimitiveType(type, mode)) return;
  // The vertex count comes from the primitive count, and zero or less draws nothing.
  const int vertices = VertexCountForPrimitives(type, primitiveCount);
  if (vertices <= 0 || firstVertex < 0) return;
  glDrawArrays(mode, firstVertex, vertices);
}

void OGLRenderer::DrawIndexedPrimitives(int type, int firstIndex, int primitiveCount) {
  GLenum mode;
  // Indexed drawing here uses the bound index buffer, not the array from SetIndexArray16/32.
  if (!ConvertPrimitiveType(type, mode) || m_indexBuffer.Get() == nullptr) return;
  const int vertices = VertexCountForPrimitives(type, primitiveCount);
  if (vertices <= 0 || firstIndex < 0) return;
  const bool wide = m_indexBuffer->HasIndices32();
  const size_t size = wide ? 4 : 2;
  // With a device buffer bound the address is an offset from null, so it is
  // computed as a number rather than by pointer arithmetic.
  const uintptr_t base = reinterpret_cast<uintptr_t>(m_indexBuffer->GetIndexData());
  // For example, firstIndex 6 with 16-bit indices gives base plus 12.
  const void* first = reinterpret_cast<const void*>(base + static_cast<uintptr_t>(firstIndex) * size);
  glDrawElements(mode, vertices, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, first);
}

void OGLRenderer::SetVertexBuffer(int stream, const Core::Pointer<IBufferObject>& buffer) {
  if (stream < 0 || stream >= kVertexStreams) return;
  // The old buffer is unbound before the slot is replaced. Setting the same buffer again unbinds
  // and rebinds it, and null leaves nothing bound.
  if (m_vertexBuffers[stream].Get() != nullptr) m_vertexBuffers[stream]->Unbind();
  m_vertexBuffers[stream] = buffer;
  if (m_vertexBuffers[stream].Get() != nullptr) m_vertexBuffers[stream]->Bind();
}

void OGLRenderer::SetIndexBuffer(const Core::Pointer<IBufferObject>& buffer) {
  if (m_indexBuffer.Get() != nullptr) m_indexBuffer->Unbind();
  m_indexBuffer = buffer;
  if (m_indexBuffer.Get() != nullptr) m_indexBuffer->Bind();
}

void OGLRenderer::DrawRect(float x1, float y1, float x2, float y2) { glRectf(x1, y1, x2, y2); }

void OGLRenderer::EnableLineStipple(bool enable) {
  m_lineStipple = enable;
  Enable(GL_LINE_STIPPLE, enable);
}

bool OGLRenderer::IsLineStippleEnabled() const { return m_lineStipple; }

void OGLRenderer::SetLineStipplePattern(uint16_t pattern) {
  m_lineStipplePattern = pattern;
  // glLineStipple takes factor and pattern together, so both setters resend the stored pair.
  glLineStipple(m_lineStippleFactor, m_lineStipplePattern);
}

uint16_t OGLRenderer::GetLineStipplePattern() const { return m_lineStipplePattern; }

void OGLRenderer::SetLineStippleFactor(int factor) {
  m_lineStippleFactor = factor;
  glLineStipple(m_lineStippleFactor, m_lineStipplePattern);
}

int OGLRenderer::GetLineStippleFactor() const { return m_lineStippleFactor; }

// ---- raster commands -------------------------------------------------------

void OGLRenderer::DrawSurface(const Core::Pointer<Surface>& surface, int x, int y, int sourceX,
                              int sourceY, int width, int height, bool flipHorizontally,
                              bool flipVertically) {
  // The parameters are queued as a command in m_rasterCommands; nothing reaches the device here.
  Core::Pointer<DrawSurfaceCommand> command(new DrawSurfaceCommand());
  command->surface = surface;
  command->x = x;
  command->y = y;
  command->sourceX = sourceX;
  command->sourceY = sourceY;
  command->width = width;
  command->height = height;
  command->flipHorizontally = flipHorizontally;
  command->flipVertically = flipVertically;
  m_rasterCommands.push_back(Core::Pointer<RasterCommand>(command.Get()));
}

void OGLRenderer::DrawSurfaceNow(Surface* surface, int x, int y, int sourceX, int sourceY, int width,
                                 int height, bool flipX, bool flipY) {
  if (surface == nullptr) return;
  const int sw = surface->GetWidth();
  const int sh = surface->GetHeight();
  // The source rectangle stays inside the surface.
  if (sourceX < 0 || sourceY < 0 || sourceX >= sw || sourceY >= sh) return;
  // The size is clamped to what remains of the surface. For example, a 64-wide surface with
  // sourceX 60 and width 10 keeps 4 columns.
  if (width > sw - sourceX) width = sw - sourceX;
  if (height > sh - sourceY) height = sh - sourceY;

  // The destination is clipped to the viewport, with left and bottom at 0 and right and top at its
  // width and height.
  const int left = x > 0 ? x : 0;
  const int bottom = y > 0 ? y : 0;
  const int right = x + width < m_viewport.width ? x + width : m_viewport.width;
  const int top = y + height < m_viewport.height ? y + height : m_viewport.height;
  if (right - left <= 0 || top - bottom <= 0) return;
  const int drawWidth = right - left;
  const int drawHeight = top - bottom;
  // Skip what was clipped on the left and bottom only; clipping on the right
  // or top must not shift the source.
  sourceX += left - x;
  // For example, x of -10 with width 50 in a 100-wide viewport gives left 0 and right 40, so 40
  // columns are drawn and sourceX moves forward by 10.
  sourceY += bottom - y;

  int rasterX = left, rasterY = bottom;
  float zoomX = 1.0f, zoomY = 1.0f;
  if (flipX) {
    // With a negative zoom, pixels are written leftward from the raster position, so it starts at
    // the right edge; the vertical flip does the same from the top.
    rasterX = right;
    zoomX = -1.0f;
  }
  if (flipY) {
    rasterY = top;
    zoomY = -1.0f;
  }

  GLint alignment, rowLength, skipPixels, skipRows;
  GLfloat oldZoomX, oldZoomY;
  // Unpack settings and zoom are saved so they can be restored after the draw, leaving other pixel
  // transfers unaffected.
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
  glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
  glGetFloatv(GL_ZOOM_X, &oldZoomX);
  glGetFloatv(GL_ZOOM_Y, &oldZoomY);
  // Row length is set to the full surface width so that skipping pixels and rows can select a
  // sub-rectangle of the pixel data.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, sw);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, sourceX);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, sourceY);
  glPixelZoom(zoomX, zoomY);
  glRasterPos2i(rasterX, rasterY);
  glDrawPixels(drawWidth, drawHeight, GL_RGBA, GL_UNSIGNED_BYTE, surface->GetPixels());
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
  glPixelZoom(oldZoomX, oldZoomY);
  // The raster position is reset to the origin rather than restored.
  glRasterPos2i(0, 0);
}

}  // namespace Renderer
