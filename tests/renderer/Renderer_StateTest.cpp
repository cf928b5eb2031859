#include <gtest/gtest.h>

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

namespace {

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
  EXPECT_EQ(scissor.width, 640);
  EXPECT_EQ(scissor.height, 480);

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
  EXPECT_EQ(material.ambient, Math::Color(0.2f, 0.2f, 0.2f, 1));
  EXPECT_EQ(material.shininess, 0.0f);
}

TEST(RenderStates, CloneCopiesEveryFieldAndStartsUncounted) {
  Core::Pointer<Renderer::AlphaTestingState> source(new Renderer::AlphaTestingState());
  source->tag = 42;
  source->compareFunction = 4;
  source->reference = 0.25f;
  source->enabled = true;
  Renderer::AlphaTestingState* clone = source->Clone();
  EXPECT_EQ(clone->GetRefCount(), 0);
  Core::Pointer<Renderer::AlphaTestingState> owner(clone);
  EXPECT_EQ(clone->tag, 42);
  EXPECT_EQ(clone->compareFunction, 4);
  EXPECT_EQ(clone->reference, 0.25f);
  EXPECT_TRUE(clone->enabled);
  EXPECT_STREQ(clone->GetClassName(), "Object");
}

TEST(RenderStates, TexturingCloneKeepsTheUnitKind) {
  Renderer::TextureUnit6State unit;
  unit.mode = 2;
  Core::Pointer<Renderer::State> clone(unit.Clone());
  EXPECT_NE(dynamic_cast<Renderer::TextureUnit6State*>(clone.Get()), nullptr);
  EXPECT_EQ(static_cast<Renderer::TexturingState*>(clone.Get())->mode, 2);
}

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

}  // namespace
