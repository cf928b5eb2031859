/*
 * Checks the render state kinds: the values each starts with and what SetDefaults resets or
 * leaves. Clone must copy every field into a new object with no references counted and keep the
 * concrete type. Save and Load must move no bytes. Objects are held through Core::Pointer, and a
 * clone is handed to one so that it is released.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_ColorMaskState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_CurrentColorState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_FogState.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_MaterialState.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_StencilBufferState.h"
#include "renderer/Renderer_TexturingState.h"
#include "renderer/Renderer_DitheringState.h"
#include "renderer/Renderer_FillingState.h"
#include "renderer/Renderer_LineState.h"
#include "renderer/Renderer_NormalizeNormalsState.h"
#include "renderer/Renderer_PointState.h"
#include "renderer/Renderer_ShadingState.h"
#include "renderer/Renderer_TriangleOffsetState.h"

namespace {

// Each kind's defaults are checked against plain numbers exactly as the constructor leaves them.
TEST(RenderStates, DefaultsOfTheKinds) {
  Renderer::AlphaBlendingState blending;
  EXPECT_EQ(blending.source, 6);
  EXPECT_EQ(blending.destination, 7);
  EXPECT_FALSE(blending.enabled);

  Renderer::DepthBufferState depth;
  EXPECT_EQ(depth.compareFunction, 1);
  EXPECT_TRUE(depth.testEnabled);
  EXPECT_TRUE(depth.writeEnabled);

  Renderer::StencilBufferState stencil;
  EXPECT_EQ(stencil.compareFunction, 7);
  EXPECT_EQ(stencil.compareMask, 0xFFFFFFFFu);
  EXPECT_EQ(stencil.writeMask, 0xFFFFFFFFu);
  EXPECT_FALSE(stencil.enabled);

  Renderer::ScissorState scissor;
  // The scissor box starts at 640 × 480.
  EXPECT_EQ(scissor.width, 640);
  EXPECT_EQ(scissor.height, 480);

  // Texture unit 5 starts with mode 1, filter 0, and both enabled and coordinate generation off.
  Renderer::TextureUnit5State unit;
  EXPECT_EQ(unit.mode, 1);
  EXPECT_EQ(unit.filter, 0);
  EXPECT_FALSE(unit.enabled);
  EXPECT_FALSE(unit.generateCoordinates);

  Renderer::CurrentColorState color;
  EXPECT_EQ(color.color, Math::Color(1, 1, 1, 1));
  Renderer::CullingState culling;
  EXPECT_TRUE(culling.enabled);
  EXPECT_EQ(culling.face, 0);
}

// SetDefaults on texture unit 2 puts back mode, filter, wrap, extra and enabled. It leaves
// generateCoordinates and oneDimensional as they were set.
TEST(RenderStates, SetDefaultsKeepsTexGenOneDimensionalAndFogColour) {
  Renderer::TextureUnit2State unit;
  unit.mode = 3;
  unit.filter = 1;
  unit.wrapS = unit.wrapT = 2;
  unit.extra = 9;
  unit.enabled = true;
  unit.generateCoordinates = true;
  unit.oneDimensional = true;
  unit.SetDefaults();
  EXPECT_EQ(unit.mode, 1);
  EXPECT_EQ(unit.filter, 0);
  EXPECT_EQ(unit.wrapS, 0);
  EXPECT_EQ(unit.extra, 0);
  EXPECT_FALSE(unit.enabled);
  EXPECT_TRUE(unit.generateCoordinates);
  EXPECT_TRUE(unit.oneDimensional);

  // SetDefaults puts back the fog's mode, start, end, density and enabled, but keeps the colour it
  // was built with.
  Renderer::FogState fog(2, Math::Color(1, 0, 0, 1), 5.0f, 6.0f, 0.5f, true);
  fog.SetDefaults();
  EXPECT_EQ(fog.mode, 0);
  EXPECT_EQ(fog.color, Math::Color(1, 0, 0, 1));
  EXPECT_EQ(fog.start, 0.0f);
  EXPECT_EQ(fog.end, 100.0f);
  EXPECT_EQ(fog.density, 0.0f);
  EXPECT_FALSE(fog.enabled);

  Renderer::Material material(Math::Color(1, 1, 1, 1), Math::Color(0.8f, 0.8f, 0.8f, 1), Math::Color(1, 1, 1, 1),
                              Math::Color(1, 1, 1, 1), 5.0f);
  material.SetDefaults();
  // The kind's default diffuse is black, not the renderer's grey.
  EXPECT_EQ(material.diffuse, Math::Color(0, 0, 0, 1));
  // Ambient goes to 0.2 grey, and shininess to 0.
  EXPECT_EQ(material.ambient, Math::Color(0.2f, 0.2f, 0.2f, 1));
  EXPECT_EQ(material.shininess, 0.0f);
}

TEST(RenderStates, CloneCopiesEveryFieldAndStartsUncounted) {
  Core::Pointer<Renderer::AlphaTestingState> source(new Renderer::AlphaTestingState());
  source->tag = 42;
  source->compareFunction = 4;
  source->reference = 0.25f;
  source->enabled = true;
  // Clone hands back a raw pointer with a count of 0, so nothing owns it until it is given to a
  // Core::Pointer.
  Renderer::AlphaTestingState* clone = source->Clone();
  EXPECT_EQ(clone->GetRefCount(), 0);
  // Handing the clone to owner makes sure it is released when the test ends.
  Core::Pointer<Renderer::AlphaTestingState> owner(clone);
  EXPECT_EQ(clone->tag, 42);
  EXPECT_EQ(clone->compareFunction, 4);
  EXPECT_EQ(clone->reference, 0.25f);
  EXPECT_TRUE(clone->enabled);
  // The clone reports the class name "Object".
  EXPECT_STREQ(clone->GetClassName(), "Object");
}

// Cloning through the unit must give back a TextureUnit6State, not just its base, so the
// dynamic_cast succeeds and mode comes across as 2.
TEST(RenderStates, TexturingCloneKeepsTheUnitKind) {
  Renderer::TextureUnit6State unit;
  unit.mode = 2;
  Core::Pointer<Renderer::State> clone(unit.Clone());
  EXPECT_NE(dynamic_cast<Renderer::TextureUnit6State*>(clone.Get()), nullptr);
  EXPECT_EQ(static_cast<Renderer::TexturingState*>(clone.Get())->mode, 2);
}

// The base State's SetDefaults clears tag to 0. ColorMaskState's restores red to true but leaves
// tag at 3.
TEST(RenderStates, BaseSetDefaultsClearsTheTagButKindsLeaveIt) {
  Renderer::State base;
  base.tag = 3;
  base.SetDefaults();
  EXPECT_EQ(base.tag, 0);
  Renderer::ColorMaskState mask;
  mask.tag = 3;
  mask.red = false;
  mask.SetDefaults();
  EXPECT_EQ(mask.tag, 3);
  EXPECT_TRUE(mask.red);
}

// Render states are never part of a saved game: every kind keeps the
// object's empty Save and Load.
TEST(RenderStates, SaveWritesNothingAndLoadReadsNothing) {
  const Math::Color red(1, 0, 0, 1);
  // Twenty kinds plus the base State, covering the texture units at both ends, 0 and 7.
  Core::Pointer<Renderer::State> kinds[] = {
      Core::Pointer<Renderer::State>(new Renderer::Material(red, red, red, red, 2.0f)),
      Core::Pointer<Renderer::State>(new Renderer::LightingState()),
      Core::Pointer<Renderer::State>(new Renderer::TextureUnit0State()),
      Core::Pointer<Renderer::State>(new Renderer::TextureUnit7State()),
      Core::Pointer<Renderer::State>(new Renderer::DepthBufferState()),
      Core::Pointer<Renderer::State>(new Renderer::CullingState()),
      Core::Pointer<Renderer::State>(new Renderer::AlphaBlendingState()),
      Core::Pointer<Renderer::State>(new Renderer::NormalizeNormalsState()),
      Core::Pointer<Renderer::State>(new Renderer::ScissorState()),
      Core::Pointer<Renderer::State>(new Renderer::LineState()),
      Core::Pointer<Renderer::State>(new Renderer::PointState()),
      Core::Pointer<Renderer::State>(new Renderer::DitheringState()),
      Core::Pointer<Renderer::State>(new Renderer::TriangleOffsetState()),
      Core::Pointer<Renderer::State>(new Renderer::StencilBufferState()),
      Core::Pointer<Renderer::State>(new Renderer::ShadingState()),
      Core::Pointer<Renderer::State>(new Renderer::FillingState()),
      Core::Pointer<Renderer::State>(new Renderer::ColorMaskState()),
      Core::Pointer<Renderer::State>(new Renderer::FogState(1, red, 1.0f, 2.0f, 0.5f, true)),
      Core::Pointer<Renderer::State>(new Renderer::AlphaTestingState()),
      Core::Pointer<Renderer::State>(new Renderer::CurrentColorState()),
      Core::Pointer<Renderer::State>(new Renderer::State()),
  };
  for (const Core::Pointer<Renderer::State>& state : kinds) {
    // The type name labels any failure with the kind it came from.
    const char* kind = typeid(*state.Get()).name();
    Core::MemoryFile out;
    state->Save(&out);
    // Save must add no bytes to the memory file.
    EXPECT_EQ(out.GetBuffer().GetSize(), 0u) << kind;

    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight readable bytes. After Load, all eight must still be unread and the file must not be
    // marked failed, so Load reads nothing.
    Core::MemoryFile in(bytes, sizeof bytes);
    state->Load(&in);
    EXPECT_EQ(in.GetRemaining(), sizeof bytes) << kind;
    EXPECT_FALSE(in.Failed()) << kind;
  }
}

}  // namespace
