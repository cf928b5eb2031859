/*
 * Tests the effect structure without a device. A pass keeps one state per kind and replaces it on
 * a repeat, and Technique::Compile builds one restore state per kind. An effect clones deeply
 * except for its textures, and the standard factories build the listed passes. Pointer counts
 * references held on the object itself, so several tests read GetRefCount to see who still holds a
 * state or texture. A particle effect's blend fields reach its pass only through UpdateStates.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/Core_Pointer.h"
#include "renderer/Renderer_AlphaBlendingState.h"
#include "renderer/Renderer_AlphaTestingState.h"
#include "renderer/Renderer_CullingState.h"
#include "renderer/Renderer_CurrentColorState.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_EngineEffects.h"
#include "renderer/Renderer_LightingState.h"
#include "renderer/Renderer_ParticleEffect.h"
#include "renderer/Renderer_TexturingState.h"

namespace {

using Core::Pointer;
using Renderer::State;

// Wraps a new default-constructed state of type T in a State pointer, ready for AddState.
template <class T>
Pointer<State> Make() {
  return Pointer<State>(new T());
}

// A texture slot's content without a device behind it.
struct FakeTexture : Renderer::ITexture {
  int GetWidth() const override { return 1; }
  int GetHeight() const override { return 1; }
  int GetFormat() const override { return 0; }
  int GetTextureKind() const override { return 1; }
  unsigned int GetHandle() const override { return 0; }
  void Restore() override {}
  void ReleaseHandle() override {}
  bool HasMipmaps() const override { return false; }
  const Core::String& GetName() const override { return name; }
  Core::String name;
};

// AddState returns the index where the state sits. A second depth state takes index 0 again, so
// the count stays 2 and the new object replaces the old one in place.
TEST(Pass, AddingAKindAgainReplacesItInPlace) {
  Pointer<Renderer::Pass> pass(new Renderer::Pass());
  EXPECT_EQ(pass->AddState(Make<Renderer::DepthBufferState>()), 0);
  EXPECT_EQ(pass->AddState(Make<Renderer::AlphaBlendingState>()), 1);
  Pointer<State> second = Make<Renderer::DepthBufferState>();
  EXPECT_EQ(pass->AddState(second), 0);
  EXPECT_EQ(pass->GetStateCount(), 2u);
  EXPECT_EQ(pass->GetState(0).Get(), second.Get());
}

// Units 0 and 1 count as separate kinds, so both stay, at indices 0 and 1.
TEST(Pass, EachTextureUnitIsItsOwnKind) {
  Pointer<Renderer::Pass> pass(new Renderer::Pass());
  EXPECT_EQ(pass->AddState(Make<Renderer::TextureUnit0State>()), 0);
  EXPECT_EQ(pass->AddState(Make<Renderer::TextureUnit1State>()), 1);
  EXPECT_EQ(pass->GetStateCount(), 2u);
}

// The test holds one reference and the pass another, giving 2. After the replacement the pass lets
// go, leaving only the test's reference (1).
TEST(Pass, ReplacedStateIsReleased) {
  Pointer<Renderer::Pass> pass(new Renderer::Pass());
  Pointer<State> first = Make<Renderer::CullingState>();
  pass->AddState(first);
  EXPECT_EQ(first->GetRefCount(), 2);
  pass->AddState(Make<Renderer::CullingState>());
  EXPECT_EQ(first->GetRefCount(), 1);
}

// Pass a holds blending and depth, pass b holds blending and texture unit 3. Compile keeps one
// restore state for each of the three kinds, so blending, which both passes use, appears only
// once.
TEST(Technique, CompileKeepsOneDefaultStatePerKind) {
  Pointer<Renderer::Pass> a(new Renderer::Pass());
  auto* blending = new Renderer::AlphaBlendingState();
  blending->enabled = true;
  blending->source = 1;
  a->AddState(Pointer<State>(blending));
  a->AddState(Make<Renderer::DepthBufferState>());
  Pointer<Renderer::Pass> b(new Renderer::Pass());
  b->AddState(Make<Renderer::AlphaBlendingState>());
  b->AddState(Make<Renderer::TextureUnit3State>());

  Pointer<Renderer::Technique> technique(new Renderer::Technique());
  technique->AddPass(a);
  technique->AddPass(b);
  technique->Compile();
  ASSERT_EQ(technique->GetRestoreStateCount(), 3u);
  int blendingStates = 0;
  for (size_t i = 0; i < technique->GetRestoreStateCount(); ++i) {
    State* s = technique->GetRestoreState(i).Get();
    EXPECT_NE(s, blending);  // clones, not the pass's own states
    if (auto* restore = dynamic_cast<Renderer::AlphaBlendingState*>(s)) {
      ++blendingStates;
      EXPECT_FALSE(restore->enabled);  // reset to the kind's defaults
      // The kind's default source is 6, whatever source the pass's own state carried (1 here).
      EXPECT_EQ(restore->source, 6);
    }
  }
  EXPECT_EQ(blendingStates, 1);

  // Compiling again adds no second state of a kind already present.
  technique->Compile();
  EXPECT_EQ(technique->GetRestoreStateCount(), 3u);
}

// Index 0 of an empty technique or effect throws std::out_of_range rather than returning null.
TEST(Technique, IndexPastTheEndIsRefused) {
  Pointer<Renderer::Technique> technique(new Renderer::Technique());
  EXPECT_THROW(technique->GetPass(0), std::out_of_range);
  Pointer<Renderer::Effect> effect(new Renderer::Effect());
  EXPECT_THROW(effect->GetTechnique(0), std::out_of_range);
}

// The clone gets new technique, pass and state objects of the same dynamic types. Its texture
// slot, however, holds the source's very texture object.
TEST(Effect, CloneCopiesStructureButSharesTextures) {
  Pointer<Renderer::Effect> source = Renderer::CreateSpriteEffect();
  Pointer<Renderer::ITexture> texture(new FakeTexture());
  source->SetTexture(1, texture);

  Pointer<Renderer::Effect> clone(source->Clone());
  EXPECT_EQ(clone->GetTexture(1).Get(), texture.Get());
  EXPECT_TRUE(clone->IsBlended());
  ASSERT_EQ(clone->GetTechniqueCount(), 1u);
  EXPECT_NE(clone->GetTechnique(0).Get(), source->GetTechnique(0).Get());
  Renderer::Pass* sourcePass = source->GetTechnique(0)->GetPass(0).Get();
  Renderer::Pass* clonePass = clone->GetTechnique(0)->GetPass(0).Get();
  EXPECT_NE(clonePass, sourcePass);
  ASSERT_EQ(clonePass->GetStateCount(), sourcePass->GetStateCount());
  for (size_t i = 0; i < clonePass->GetStateCount(); ++i) {
    EXPECT_NE(clonePass->GetState(i).Get(), sourcePass->GetState(i).Get());
    EXPECT_EQ(typeid(*clonePass->GetState(i).Get()), typeid(*sourcePass->GetState(i).Get()));
  }
  EXPECT_EQ(clone->GetTechnique(0)->GetRestoreStateCount(), source->GetTechnique(0)->GetRestoreStateCount());

  // Changing the clone's state leaves the source alone.
  auto* cloneDepth = dynamic_cast<Renderer::DepthBufferState*>(clonePass->GetState(2).Get());
  auto* sourceDepth = dynamic_cast<Renderer::DepthBufferState*>(sourcePass->GetState(2).Get());
  ASSERT_NE(cloneDepth, nullptr);
  ASSERT_NE(sourceDepth, nullptr);
  // The sprite pass puts its depth state at index 2. Setting 7 on the clone's state leaves the
  // source's at 1.
  cloneDepth->compareFunction = 7;
  EXPECT_EQ(sourceDepth->compareFunction, 1);
  // Three references to the texture: the test's pointer and slot 1 of both the source and the
  // clone.
  EXPECT_EQ(texture->GetRefCount(), 3);
}

// Slot 31 is kept and slot 32 is dropped without being stored, so the texture has two references:
// the test's and slot 31's.
TEST(Effect, TextureSlotsOutsideTheArrayAreIgnored) {
  Pointer<Renderer::Effect> effect(new Renderer::Effect());
  Pointer<Renderer::ITexture> texture(new FakeTexture());
  effect->SetTexture(31, texture);
  effect->SetTexture(32, texture);
  EXPECT_EQ(effect->GetTexture(31).Get(), texture.Get());
  EXPECT_FALSE(effect->GetTexture(32));
  EXPECT_EQ(texture->GetRefCount(), 2);
}

// The kinds of pass 0 of each standard effect, in order.
struct FactoryCase {
  const char* name;
  // Factory under test, returning a new effect.
  Pointer<Renderer::Effect> (*factory)();
  // Expected dynamic type of each state in pass 0, by index.
  std::vector<const std::type_info*> kinds;
  bool blended;
};

// Every factory must give one technique with one pass whose states match the listed types in
// order. The compiled restore list must hold one entry per state, and no texture slot may be
// filled. IsBlended does not simply follow from holding a blending state: text holds one and
// reports false.
TEST(StandardEffects, PassesHoldTheListedStatesInOrder) {
  const std::type_info& color = typeid(Renderer::CurrentColorState);
  const std::type_info& unit0 = typeid(Renderer::TextureUnit0State);
  const std::type_info& depth = typeid(Renderer::DepthBufferState);
  const std::type_info& blend = typeid(Renderer::AlphaBlendingState);
  const std::type_info& test = typeid(Renderer::AlphaTestingState);
  const std::type_info& light = typeid(Renderer::LightingState);
  const std::type_info& cull = typeid(Renderer::CullingState);
  const FactoryCase table[] = {
      {"debug", Renderer::CreateDebugEffect, {&depth, &blend, &cull}, true},
      {"text", Renderer::CreateTextEffect, {&unit0, &depth, &blend, &test, &light, &cull}, false},
      {"screen text", Renderer::CreateScreenTextEffect, {&unit0, &depth, &blend, &test, &light}, false},
      {"screen object", Renderer::CreateScreenObjectEffect, {&unit0, &depth}, false},
      {"sprite", Renderer::CreateSpriteEffect, {&color, &unit0, &depth, &blend, &test, &light, &cull}, true},
      {"particle", Renderer::CreateParticleEffect, {&color, &unit0, &depth, &blend, &test, &light, &cull}, true},
      {"line", Renderer::CreateLineEffect, {&color, &light, &depth, &blend, &test}, false},
      {"point", Renderer::CreatePointEffect, {&color, &light, &depth, &blend, &test}, false},
  };
  for (const FactoryCase& c : table) {
    Pointer<Renderer::Effect> effect = c.factory();
    ASSERT_EQ(effect->GetTechniqueCount(), 1u) << c.name;
    const Pointer<Renderer::Technique>& technique = effect->GetTechnique(0);
    ASSERT_EQ(technique->GetPassCount(), 1u) << c.name;
    const Pointer<Renderer::Pass>& pass = technique->GetPass(0);
    ASSERT_EQ(pass->GetStateCount(), c.kinds.size()) << c.name;
    for (size_t i = 0; i < c.kinds.size(); ++i)
      EXPECT_EQ(typeid(*pass->GetState(i).Get()), *c.kinds[i]) << c.name << " state " << i;
    EXPECT_EQ(technique->GetRestoreStateCount(), c.kinds.size()) << c.name;
    EXPECT_EQ(effect->IsBlended(), c.blended) << c.name;
    for (unsigned int slot = 0; slot < Renderer::Effect::kTextureSlots; ++slot)
      EXPECT_FALSE(effect->GetTexture(slot)) << c.name;
    // Depth writes are off in every standard effect, the test stays on.
    for (size_t i = 0; i < pass->GetStateCount(); ++i)
      if (auto* d = dynamic_cast<Renderer::DepthBufferState*>(pass->GetState(i).Get())) {
        EXPECT_FALSE(d->writeEnabled) << c.name;
        EXPECT_TRUE(d->testEnabled) << c.name;
      }
  }
}

// The columns give the expected mode, filter and wrap of unit 0, with wrap checked on both S and
// T. The loop checks the last TextureUnit0State it finds in pass 0.
TEST(StandardEffects, TextureUnitSettings) {
  struct Case {
    Pointer<Renderer::Effect> (*factory)();
    int mode, filter, wrap;
  };
  const Case table[] = {{Renderer::CreateTextEffect, 2, 1, 0},         {Renderer::CreateScreenTextEffect, 2, 0, 2},
                        {Renderer::CreateScreenObjectEffect, 0, 1, 0}, {Renderer::CreateSpriteEffect, 2, 1, 2},
                        {Renderer::CreateParticleEffect, 2, 1, 0}};
  for (const Case& c : table) {
    Pointer<Renderer::Effect> effect = c.factory();
    const Pointer<Renderer::Pass>& pass = effect->GetTechnique(0)->GetPass(0);
    Renderer::TextureUnit0State* unit = nullptr;
    for (size_t i = 0; i < pass->GetStateCount(); ++i)
      if (auto* u = dynamic_cast<Renderer::TextureUnit0State*>(pass->GetState(i).Get())) unit = u;
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->enabled);
    EXPECT_EQ(unit->mode, c.mode);
    EXPECT_EQ(unit->filter, c.filter);
    EXPECT_EQ(unit->wrapS, c.wrap);
    EXPECT_EQ(unit->wrapT, c.wrap);
    EXPECT_FALSE(unit->generateCoordinates);
  }
}

// Each call builds fresh objects down to the states, so one effect's states are never another's.
TEST(StandardEffects, TwoCallsGiveIndependentEffects) {
  Pointer<Renderer::Effect> a = Renderer::CreateDebugEffect();
  Pointer<Renderer::Effect> b = Renderer::CreateDebugEffect();
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_NE(a->GetTechnique(0)->GetPass(0)->GetState(0).Get(), b->GetTechnique(0)->GetPass(0)->GetState(0).Get());
}

// Blending is state 3 of the particle pass (colour, unit 0, depth, blending and so on). The
// default factors are 6 and 7. After UpdateStates the pass holds 1 and 1, with blending turned on.
TEST(ParticleEffect, UpdateStatesWritesTheBlendFactorsIntoItsOwnPass) {
  Pointer<Renderer::Effect> effect = Renderer::CreateParticleEffect();
  auto* particle = dynamic_cast<Renderer::ParticleEffect*>(effect.Get());
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->blendSource, 6);
  EXPECT_EQ(particle->blendDestination, 7);
  particle->blendSource = 1;
  particle->blendDestination = 1;
  particle->UpdateStates();
  auto* blending = dynamic_cast<Renderer::AlphaBlendingState*>(effect->GetTechnique(0)->GetPass(0)->GetState(3).Get());
  ASSERT_NE(blending, nullptr);
  EXPECT_EQ(blending->source, 1);
  EXPECT_EQ(blending->destination, 1);
  EXPECT_TRUE(blending->enabled);
}

// The clone keeps blendSource 2 and is still a ParticleEffect, but it holds no reference to a
// blending state. UpdateStates therefore has nothing to write into.
TEST(ParticleEffect, CloneIsAParticleEffectWithoutABlendingReference) {
  Pointer<Renderer::Effect> effect = Renderer::CreateParticleEffect();
  auto* particle = static_cast<Renderer::ParticleEffect*>(effect.Get());
  particle->blendSource = 2;
  Pointer<Renderer::Effect> clone(effect->Clone());
  auto* copy = dynamic_cast<Renderer::ParticleEffect*>(clone.Get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->blendSource, 2);
  EXPECT_FALSE(copy->GetBlendingState());
  copy->UpdateStates();  // nothing to write into; must not fail
  // A plain effect's clone is a plain effect.
  Pointer<Renderer::Effect> plain(Renderer::CreateSpriteEffect()->Clone());
  // typeid of the dereferenced pointer gives the dynamic type, so this checks that the clone is
  // exactly Effect and not a subclass.
  EXPECT_EQ(typeid(*plain.Get()), typeid(Renderer::Effect));
}

}  // namespace
