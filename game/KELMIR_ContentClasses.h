#pragma once

#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "math/Math_Vector2D.h"

#include <vector>

namespace Quillworks {
class ParticleSystem;
class Sound;
class Sprite;
class SpriteAnimation;
class Text;
} // namespace Quillworks

typedef std::vector<Core::Pointer<Quillworks::SpriteAnimation>> AnimationList;

// The level content names each object's class; this maps those names to the
// constructors the content calls. Each game class registers its constructor
// next to its own code (KELMIR_REGISTER_SPRITE and friends), so the content
// builds a class as soon as the class exists, and a plain framework object
// of the kind until then.
namespace ContentClasses {

typedef Quillworks::Sprite* (*SpriteMaker)(const AnimationList& animations);
typedef Quillworks::Text* (*TextMaker)(const Core::String& text, const Core::String& font);
typedef Quillworks::Sound* (*SoundMaker)(const Core::String& path, int mode, float intensity, bool loop,
                                         float split, bool whole);
typedef Quillworks::ParticleSystem* (*ParticleMaker)(const Core::String& texture, int maxParticles, float size,
                                                      const Math::Vector2D& gravity);

struct Registration {
    Registration(const char* name, SpriteMaker maker);
    Registration(const char* name, TextMaker maker);
    Registration(const char* name, SoundMaker maker);
    Registration(const char* name, ParticleMaker maker);
};

// A null or unknown class name builds the framework's own class.
Quillworks::Sprite* MakeSprite(const char* className, const AnimationList& animations);
Quillworks::Text* MakeText(const char* className, const Core::String& text, const Core::String& font);
Quillworks::Sound* MakeSound(const char* className, const Core::String& path, int mode, float intensity, bool loop,
                             float split, bool whole);
Quillworks::ParticleSystem* MakeParticleSystem(const char* className, const Core::String& texture, int maxParticles,
                                               float size, const Math::Vector2D& gravity);
bool IsRegistered(const char* className);

} // namespace ContentClasses

// Inside a .cpp file, after the class: lets the level content construct it.
#define KELMIR_REGISTER_SPRITE(Class)                                                                  \
    static const ContentClasses::Registration Class##_content(                                         \
        #Class, static_cast<ContentClasses::SpriteMaker>(                                              \
                    [](const AnimationList& a) -> Quillworks::Sprite* { return new Class(a); }))
#define KELMIR_REGISTER_TEXT(Class)                                                                             \
    static const ContentClasses::Registration Class##_content(                                                  \
        #Class, static_cast<ContentClasses::TextMaker>(                                                         \
                    [](const Core::String& t, const Core::String& f) -> Quillworks::Text* { return new Class(t, f); }))
#define KELMIR_REGISTER_SOUND(Class)                                                                    \
    static const ContentClasses::Registration Class##_content(                                          \
        #Class, static_cast<ContentClasses::SoundMaker>(                                                \
                    [](const Core::String& p, int m, float i, bool l, float s, bool w) -> Quillworks::Sound* { \
                        return new Class(p, m, i, l, s, w);                                             \
                    }))
#define KELMIR_REGISTER_PARTICLES(Class)                                                                 \
    static const ContentClasses::Registration Class##_content(                                           \
        #Class, static_cast<ContentClasses::ParticleMaker>(                                              \
                    [](const Core::String& t, int n, float s, const Math::Vector2D& g)                    \
                        -> Quillworks::ParticleSystem* { return new Class(t, n, s, g); }))
