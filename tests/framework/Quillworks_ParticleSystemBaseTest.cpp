// Particle systems saved where they have no engine node or their node has
// no texture. This program opens no GL context, so textures are null here,
// as wherever no renderer runs.
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "pal/PAL_Executable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Quillworks::ParticleSystem;

// A record count, then one zeroed record.
void Records(Core::File& file, unsigned int count)
{
    const char record[40] = {};
    file << count;
    file.Write(record, sizeof record);
}

Core::String Texture()
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\ParticleSystems\\test0.png";
}

// A game object's saved state, then `rest` as the particle system's own
// fields, with the last `cut` bytes taken away.
std::string SavedBody(const std::function<void(Core::File&)>& rest, std::size_t cut = 0)
{
    Core::MemoryFile file;
    Quillworks::GameObject().Save(&file);
    rest(file);
    const Core::ByteBuffer& bytes = file.GetBuffer();
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize() - cut);
}

// What one load stopped by `bytes` leaves: a system without a node.
Core::Pointer<ParticleSystem> LoadStopped(const std::string& bytes)
{
    Core::MemoryFile file(bytes.data(), bytes.size());
    Core::Pointer<ParticleSystem> system = new ParticleSystem();
    system->Load(&file);
    EXPECT_TRUE(file.Failed());
    EXPECT_FALSE(system->GetEngineNode());
    return system;
}

// Each saves what it holds without reaching for a node or texture it does
// not have, and what it saves reads back into a whole system.
TEST(ParticleSystemSaves, SystemsWithoutNodeOrTextureSaveWhatTheyHold)
{
    const struct {
        const char* what;
        std::function<Core::Pointer<ParticleSystem>()> make;
        unsigned int records, source, destination;
        bool hud;
    } cases[] = {
        {"made with no texture",
         [] {
             Core::Pointer<ParticleSystem> s = new ParticleSystem(Texture(), 3, 48, Math::Vector2D(0, -5));
             s->SetDstBlendFactor(1);
             s->SetHUDObject(true);
             return s;
         },
         3, 6, 1, true},
        {"load stopped in the game object", [] { return LoadStopped(SavedBody([](Core::File&) {}, 3)); }, 0, 6, 7,
         false},
        {"load stopped after the texture name",
         [] { return LoadStopped(SavedBody([](Core::File& f) { f << "test0.png"; })); }, 0, 6, 7, false},
        {"texture name outside the particle folder",
         [] { return LoadStopped(SavedBody([](Core::File& f) { Records(f << "..\\x.png", 1); })); }, 0, 6, 7, false},
        {"more records than bytes left",
         [] { return LoadStopped(SavedBody([](Core::File& f) { Records(f << "test0.png", 1000); })); }, 0, 6, 7,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Core::Pointer<ParticleSystem> system = c.make();
        Core::MemoryFile saved;
        system->Save(&saved);
        Core::MemoryFile in(saved.GetBuffer().GetData(), saved.GetBuffer().GetSize());
        Core::Pointer<ParticleSystem> loaded = new ParticleSystem();
        loaded->Load(&in);
        ASSERT_FALSE(in.Failed());
        EXPECT_EQ(in.GetRemaining(), 0u);
        ASSERT_TRUE(loaded->GetEngineNode());
        // A node has one record at least.
        EXPECT_EQ(loaded->GetMaximumCount(), std::max(1u, c.records));
        EXPECT_EQ(loaded->GetSrcBlendFactor(), c.source);
        EXPECT_EQ(loaded->GetDstBlendFactor(), c.destination);
        EXPECT_EQ(loaded->IsHUDObject(), c.hud);
        Core::Pointer<Core::Object> copy(system->Clone());
    }
}

} // namespace
