/*
 * Keeps one name-to-constructor map for each kind of object (sprite, text, sound, particle
 * system). Registration objects fill the maps during static initialisation, and the Make functions
 * read them when level content is built. Each Make function calls the maker registered for the
 * class name and otherwise constructs the plain framework class with the same arguments. Nothing
 * here removes an entry, so a registration lasts for the whole process.
 */
#include "game/KELMIR_ContentClasses.h"

#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_Sound.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"

#include <cstring>
#include <map>
#include <string>

namespace ContentClasses {

namespace {
// Function-local tables: registrations run during static initialisation of
// other files, in any order.
template <class Maker>
std::map<std::string, Maker>& Table()
{
    // Table is instantiated once for each function-pointer type, so each kind of maker gets its
    // own map.
    static std::map<std::string, Maker> table;
    return table;
}

template <class Maker>
Maker Find(const char* name)
{
    // Building a std::string from a null pointer is undefined, so a null name is treated as
    // unknown.
    if (!name)
        return nullptr;
    typename std::map<std::string, Maker>::const_iterator it = Table<Maker>().find(name);
    return it == Table<Maker>().end() ? nullptr : it->second;
}
} // namespace

// A later registration under the same name replaces the earlier one, and which one comes later
// depends on static initialisation order.
Registration::Registration(const char* name, SpriteMaker maker) { Table<SpriteMaker>()[name] = maker; }
Registration::Registration(const char* name, TextMaker maker) { Table<TextMaker>()[name] = maker; }
Registration::Registration(const char* name, SoundMaker maker) { Table<SoundMaker>()[name] = maker; }
Registration::Registration(const char* name, ParticleMaker maker) { Table<ParticleMaker>()[name] = maker; }

Quillworks::Sprite* MakeSprite(const char* className, const AnimationList& animations)
{
    if (SpriteMaker maker = Find<SpriteMaker>(className))
        return maker(animations);
    return new Quillworks::Sprite(animations);
}

Quillworks::Text* MakeText(const char* className, const Core::String& text, const Core::String& font)
{
    if (TextMaker maker = Find<TextMaker>(className))
        return maker(text, font);
    return new Quillworks::Text(text, font);
}

Quillworks::Sound* MakeSound(const char* className, const Core::String& path, int mode, float intensity, bool loop,
                             float split, bool whole)
{
    if (SoundMaker maker = Find<SoundMaker>(className))
        return maker(path, mode, intensity, loop, split, whole);
    return new Quillworks::Sound(path, mode, intensity, loop, split, whole);
}

Quillworks::ParticleSystem* MakeParticleSystem(const char* className, const Core::String& texture, int maxParticles,
                                               float size, const Math::Vector2D& gravity)
{
    if (ParticleMaker maker = Find<ParticleMaker>(className))
        return maker(texture, maxParticles, size, gravity);
    return new Quillworks::ParticleSystem(texture, static_cast<unsigned int>(maxParticles), size, gravity);
}

bool IsRegistered(const char* className)
{
    // A name counts if any of the four tables holds it, and the same name may appear in several of
    // them.
    return Find<SpriteMaker>(className) || Find<TextMaker>(className) || Find<SoundMaker>(className) ||
           Find<ParticleMaker>(className);
}

} // namespace ContentClasses
