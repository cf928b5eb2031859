// Main level, play layer: the speech text, the sound masters, the arena and
// every master the game classes clone, player 1 and player 2's cursor, then
// the particle masters. Masters are parked far outside the arena.
#include "game/content/KELMIR_ContentRows.h"

namespace Content {
namespace {
// The speech string sits at (-3591, -3442), near the mspeech bubble sprite at (-3562, -3433). Its
// z is 0.2 against the bubble's 0.1, and its last value is 0.8, as is the bubble's opacity.
const TextSpec texts[] = {
    {"mspeechtext", nullptr, "DefaultFont", "speechtext!", -3591, -3442, true, 0.2f, 0.8f},
};

// The name doubles as the file: the adjacent string literals join, so
// KELMIR_SOUND("mhealthpacksound", ...) loads "mhealthpacksound.wav". The macro fixes the last two
// values at 1 and 1. mwarningsound is written out to set them to 0.3 and 1.02.
#define KELMIR_SOUND(name, cls, mode, x, y) {name, cls, name ".wav", mode, x, y, 1, 1}

// Mode is 0 only for the three menu sounds and the warning, and 1 for every other row. Positions
// lie on a 100-unit grid, with x from -3200 to -2600 and y from -2600 to -2300. Several rows share
// one class, such as the three troll evade sounds and the vanish sound under TrollSoundClass.
const SoundSpec sounds[] = {
    KELMIR_SOUND("martbombsound", "ArtBombSoundClass", 1, -2600, -2600),
    KELMIR_SOUND("mpaintrockethitsound", "PaintRocketHitSoundClass", 1, -3100, -2400),
    KELMIR_SOUND("mtrollvanishsound", "TrollSoundClass", 1, -3000, -2400),
    KELMIR_SOUND("mtrollevadesound1", "TrollSoundClass", 1, -2900, -2400),
    KELMIR_SOUND("mtrollevadesound2", "TrollSoundClass", 1, -2800, -2400),
    KELMIR_SOUND("mtrollevadesound3", "TrollSoundClass", 1, -2600, -2500),
    KELMIR_SOUND("mtrolllasersound", "EnemySoundClass", 1, -2600, -2400),
    KELMIR_SOUND("mbinaryflamesound", "DozeroSoundClass", 1, -3200, -2300),
    KELMIR_SOUND("mhealthpacksound", "DozeroSoundClass", 1, -2900, -2600),
    KELMIR_SOUND("mpaintrocketfiresound", "DozeroSoundClass", 1, -2800, -2600),
    KELMIR_SOUND("mvectorarrowfiresound", "DozeroSoundClass", 1, -2700, -2600),
    KELMIR_SOUND("mvectorarrowhitsound", "VectorArrowHitSoundClass", 1, -2700, -2400),
    KELMIR_SOUND("mmathbombactivatesound", "DozeroSoundClass", 1, -3200, -2500),
    KELMIR_SOUND("mmathbombblocksound", "DozeroSoundClass", 1, -3100, -2500),
    KELMIR_SOUND("mmathbombdeactivatesound", "DozeroSoundClass", 1, -3000, -2500),
    KELMIR_SOUND("msquarebulletsound", "EnemySoundClass", 1, -2900, -2500),
    KELMIR_SOUND("mbosslasersound", "EnemySoundClass", 1, -2800, -2500),
    KELMIR_SOUND("mbombpickupsound", "DozeroSoundClass", 1, -2700, -2500),
    KELMIR_SOUND("mgeometrashdrillsound", "EnemySoundClass", 1, -3200, -2400),
    KELMIR_SOUND("mmenubacksound", "MenuSoundClass", 0, -3200, -2600),
    KELMIR_SOUND("mmenuvalidatesound", "MenuSoundClass", 0, -3100, -2600),
    KELMIR_SOUND("mmenuselectsound", "MenuSoundClass", 0, -3000, -2600),
    KELMIR_SOUND("mcurrentsound", "EnemySoundClass", 1, -3100, -2300),
    KELMIR_SOUND("mexyourattacksound", "EnemySoundClass", 1, -3000, -2300),
    KELMIR_SOUND("mbosslasersound2", "EnemySoundClass", 1, -2900, -2300),
    {"mwarningsound", "WarningSoundClass", "mwarningsound.wav", 0, -2800, -2300, 0.3f, 1.02f},
};

// name, class, x, y, z, visible, opacity, scale, actor, collision, thickness,
// idle, mass, inertia, playing, loop, animation count, animations
#define KELMIR_PLAY(name, cls, x, y, z, vis, op, scale, actor, coll, th, idle, mass, inertia, play, loop, n, ...) \
    {name, cls, x, y, z, vis, op, scale, 0, actor, coll, th, idle, mass, inertia, play, loop, 0, false, n,        \
     {__VA_ARGS__}}
// R, G and N shorten the collision kinds in the rows below. They stay defined to the end of the
// file, so those single letters cannot be used as any other name further down.
#define R RectangleCollision
#define G GeometricCollision
#define N NoCollision
// Five 2-frame sheets cover the paint rocket's levels, shared by mpaintrocket and
// mhomingpaintrocket, which both pass 5 and actor 41. KELMIR_PLAY takes the animation count apart
// from the list, as mboss passes 4 for its four entries, so changing one needs the other changed
// too.
#define PR_LEVELS                                                                                       \
    KELMIR_ANIM("PR_LEVEL1", 2, 1, 2), KELMIR_ANIM("PR_LEVEL2", 2, 1, 2), KELMIR_ANIM("PR_LEVEL3", 2, 1, 2), \
        KELMIR_ANIM("PR_LEVEL4", 2, 1, 2), KELMIR_ANIM("PR_LEVEL5", 2, 1, 2)
// These are the four geometrash states, used with count 4 by both mdummytrash and mgeometrash,
// which also share actor 49. GEO_ATTACK is the only two-frame sheet here, at 2 columns by 1 row.
#define GEO_ANIMS                                                                                        \
    KELMIR_ANIM("GEO_DEFAULT", 1, 1, 1), KELMIR_ANIM("GEO_WEAK", 1, 1, 1), KELMIR_ANIM("GEO_DEAD", 1, 1, 1), \
        KELMIR_ANIM("GEO_ATTACK", 2, 1, 2)

// Most masters start hidden and parked at x and y between about -3800 and -1800, far from the
// background at (0, 0). dozero1 at (-158, 80) is the one character placed in the arena, with the
// same three sheets as the HUD faces. Collision thickness follows the kind: 4 for R, 15 for G
// except mmathbomb's 30, and 0 for N. Mass and inertia are 5000 for both bosses and 3000 for the
// quadripectoral, and dozero1 has mass 9 with inertia 1. The bars, highlight, tutorial pads, bomb
// pack and speech bubble are marked visible though parked with the masters. martbomb reuses the
// square bullet's picture and actor 36 but has no collision.
const SpriteSpec sprites[] = {
    KELMIR_PLAY("background", nullptr, 0, 0, -10, true, 1, 1, 28, R, 4, false, -1, 0, false, false, 1,
                KELMIR_ANIM("BACKGROUND", 2, 2, 4)),
    KELMIR_PLAY("tutorial_background", nullptr, 0, 0, -0.8f, false, 1, 1, 29, R, 4, false, -1, 0, false, false, 1,
                KELMIR_ANIM("TUTORIAL_BACKGROUND0", 2, 2, 4)),
    KELMIR_PLAY("machievement1", "Achievement1Class", 0, 80, -0.7f, false, 1, 1.5f, 21, R, 4, false, -1, 0, false,
                false, 1, KELMIR_ANIM("ACHIEVEMENT1", 2, 1, 2)),
    KELMIR_PLAY("mcsbomb", "CSBombClass", -1800, -3200, -0.5f, false, 0.4f, 1, 30, R, 4, true, -1, 0, false, true,
                1, KELMIR_ANIM("CS_BOMB", 1, 1, 1)),
    KELMIR_PLAY("mbosslaser", "BossLaserClass", -3200, -3200, -0.3f, false, 1, 1, 31, R, 4, true, 1, 0, false,
                true, 1, KELMIR_ANIM("BOSSLASER", 1, 1, 1)),
    KELMIR_PLAY("mboss", "BossClass", -3000, -3200, -0.2f, false, 1, 1, 32, G, 15, true, 5000, 5000, false, false,
                4, KELMIR_ANIM("BOSS_DEFAULT", 1, 1, 1), KELMIR_ANIM("BOSS_SPECIAL", 2, 2, 3),
                KELMIR_ANIM("BOSS_BASE", 1, 1, 1), KELMIR_ANIM("BOSS_ATTACK", 1, 1, 1)),
    KELMIR_PLAY("mboss2", "Boss2Class", -2800, -3200, -0.2f, false, 1, 1, 33, G, 15, true, 5000, 5000, false,
                false, 3, KELMIR_ANIM("BOSS2_DEFAULT", 1, 1, 1), KELMIR_ANIM("BOSS2_ATTACK", 1, 1, 1),
                KELMIR_ANIM("BOSS2_SPECIAL", 2, 1, 2)),
    KELMIR_PLAY("mquadripectoral", "QuadripectoralClass", -3200, -3000, -0.2f, false, 1, 1, 34, G, 15, true, 3000,
                3000, false, true, 4, KELMIR_ANIM("QUAD_DEFAULT", 1, 1, 1), KELMIR_ANIM("QUAD_WEAK", 1, 1, 1),
                KELMIR_ANIM("QUAD_DEAD", 1, 1, 1), KELMIR_ANIM("QUAD_ATTACK", 1, 1, 1)),
    KELMIR_PLAY("menemybar", nullptr, -3319, -3590, -0.1f, true, 1, 1, 35, N, 0, false, -1, 0, true, true, 1,
                KELMIR_ANIM("ENEMYBLACKBAR", 1, 1, 1)),
    KELMIR_PLAY("msquarebullet", "SquareBulletClass", -2700, -2900, -0.1f, false, 1, 1, 36, R, 4, false, 1, 0,
                false, true, 1, KELMIR_ANIM("SQUAREBULLET", 1, 1, 1)),
    KELMIR_PLAY("mhighlight", nullptr, -2446, -2829, -0.1f, true, 1, 1, 37, R, 4, false, -1, 0, true, true, 1,
                KELMIR_ANIM("HIGHLIGHT", 1, 1, 1)),
    KELMIR_PLAY("mbossbar", nullptr, -3347, -3491, -0.1f, true, 1, 1, 38, N, 0, false, -1, 0, true, true, 1,
                KELMIR_ANIM("BOSS_BAR", 1, 1, 1)),
    KELMIR_PLAY("mmathbomb", "MathBombClass", -2900, -3400, 0, false, 1, 1, 39, G, 30, true, -1, 0, false, true, 1,
                KELMIR_ANIM("MATH_BOMB", 1, 1, 1)),
    KELMIR_PLAY("machievement2", "Achievement2Class", -3000, -2900, 0, false, 1, 1, 40, N, 0, false, -1, 0, false,
                true, 1, KELMIR_ANIM("ACHIEVEMENT2", 2, 1, 2)),
    KELMIR_PLAY("martbomb", "ArtBombClass", -2900, -2900, 0, false, 1, 1, 36, N, 0, false, -1, 0, false, true, 1,
                KELMIR_ANIM("SQUAREBULLET", 1, 1, 1)),
    KELMIR_PLAY("mhomingpaintrocket", "HomingPaintRocketClass", -3800, -3100, 0, false, 1, 1, 41, R, 4, true, 1, 0,
                false, true, 5, PR_LEVELS),
    KELMIR_PLAY("mhealthpack", "HealthPackClass", -3100, -3000, 0, false, 1, 1, 42, R, 4, true, -1, 0, false, true,
                1, KELMIR_ANIM("HEALTHPACK", 1, 1, 1)),
    KELMIR_PLAY("mbosshpbar", nullptr, -3347, -3491, 0, true, 1, 1, 43, N, 0, false, -1, 0, true, true, 1,
                KELMIR_ANIM("BOSS_HPBAR", 1, 1, 1)),
    KELMIR_PLAY("mpaintrocket", "PaintRocketClass", -3500, -3100, 0, false, 1, 1, 41, R, 4, true, 1, 0, false, true,
                5, PR_LEVELS),
    KELMIR_PLAY("menemyhpbar", nullptr, -3319, -3590, 0, true, 1, 1, 44, N, 0, false, -1, 0, true, true, 1,
                KELMIR_ANIM("ENEMYHPBAR", 1, 1, 1)),
    // Enemy masters, projectiles, tutorial pads, player and cursor.
    KELMIR_PLAY("mexyour", "ExYourClass", -2800, -3100, 0, false, 1, 1, 45, G, 15, true, 1, 0, false, true, 2,
                KELMIR_ANIM("EXYOUR_DEFAULT", 1, 1, 1), KELMIR_ANIM("EXYOUR_ATTACK", 1, 1, 1)),
    KELMIR_PLAY("p1tut", "TutorialSquare1Class", -2636, -2878, 0, true, 1, 1, 46, R, 4, false, -1, 0, false, false,
                1, KELMIR_ANIM("P1SQUARE", 3, 2, 5)),
    KELMIR_PLAY("p2tut", "TutorialSquare2Class", -2640, -2961, 0, true, 1, 1, 47, R, 4, false, -1, 0, false, false,
                1, KELMIR_ANIM("P2SQUARE", 2, 2, 3)),
    KELMIR_PLAY("monsquare", "TutorialSquareMonsterClass", -2632, -3043, 0, true, 1, 1, 48, R, 4, false, -1, 0,
                false, false, 1, KELMIR_ANIM("MONSQUARE", 2, 2, 3)),
    KELMIR_PLAY("mdummytrash", "DummytrashClass", -2800, -2900, 0, false, 1, 1, 49, G, 15, true, 1, 0, false, true,
                4, GEO_ANIMS),
    KELMIR_PLAY("mbombpack", "BombPackClass", -3134, -3352, 0, true, 1, 1, 50, R, 4, false, -1, 0, false, false, 1,
                KELMIR_ANIM("BOMBS", 1, 1, 1)),
    KELMIR_PLAY("mexyournot", "ExYourNotClass", -3000, -3000, 0, false, 1, 1, 51, G, 15, true, 1, 0, false, true,
                2, KELMIR_ANIM("EXYOURNOT_DEFAULT", 1, 1, 1), KELMIR_ANIM("EXYOURNOT_ATTACK", 1, 1, 1)),
    KELMIR_PLAY("mand", "AndClass", -2900, -3000, 0, false, 1, 1, 18, G, 15, true, 1, 0, false, true, 1,
                KELMIR_ANIM("AND_DEFAULT", 1, 1, 1)),
    KELMIR_PLAY("mcurrent", "CurrentZapperClass", -3200, -3100, 0, false, 1, 1, 52, R, 4, true, 1, 0, false, true,
                1, KELMIR_ANIM("ZAP", 1, 1, 1)),
    KELMIR_PLAY("mandnot", "AndNotClass", -2800, -3000, 0, false, 1, 1, 20, G, 15, true, 1, 0, false, true, 1,
                KELMIR_ANIM("ANDNOT_DEFAULT", 1, 1, 1)),
    KELMIR_PLAY("mtroll", "TrollClass", -3200, -2900, 0, false, 1, 1, 53, G, 15, true, 1, 0, false, true, 1,
                KELMIR_ANIM("TROLL", 1, 1, 1)),
    KELMIR_PLAY("mgeometrash", "GeometrashClass", -3100, -3100, 0, false, 1, 1, 49, G, 15, true, 1, 0, false, true,
                4, GEO_ANIMS),
    KELMIR_PLAY("mtrolllaser", "TrollLaserClass", -3100, -2900, 0, false, 1, 1, 54, R, 4, true, 1, 0, false, true,
                1, KELMIR_ANIM("TROLLLASER", 1, 1, 1)),
    KELMIR_PLAY("dozero1", "DozeroClass", -158, 80, 0.1f, true, 1, 1, 4, G, 15, true, 9, 1, false, false, 3,
                KELMIR_ANIM("CS_DOZERO", 3, 3, 9), KELMIR_ANIM("MATH_DOZERO", 3, 3, 9),
                KELMIR_ANIM("ART_DOZERO", 4, 3, 10)),
    KELMIR_PLAY("mbinaryflame", "BinaryFlameClass", -3000, -3100, 0.1f, false, 1, 1, 55, R, 4, true, 1, 0, false,
                true, 2, KELMIR_ANIM("BI_LEVEL1", 2, 1, 2), KELMIR_ANIM("BI_LEVEL2", 2, 1, 2)),
    KELMIR_PLAY("mspeech", nullptr, -3562, -3433, 0.1f, true, 0.8f, 1, 56, N, 0, false, -1, 0, false, false, 1,
                KELMIR_ANIM("SPEECH", 3, 2, 5)),
    KELMIR_PLAY("mvectorarrow", "VectorArrowClass", -2900, -3100, 0.1f, false, 1, 1, 57, R, 4, true, 1000, 0, false,
                true, 1, KELMIR_ANIM("VECTOR", 1, 1, 1)),
    KELMIR_PLAY("mouse", "MouseClass", 0, 0, 0.2f, false, 1, 1, 25, N, 0, false, -1, 0, false, false, 1,
                KELMIR_ANIM("MOUSECURSOR", 1, 1, 1)),
};

// name, class, texture, pool, gravity, circle emitter, emitter values, z, x, y,
// destination blend, colours, life, speed, direction mode, scales, local
#define KELMIR_EVADE(name, cls, texture, x, y)                                                            \
    {name, cls, texture, 256, 0, 0, false, 0, 0, -0.1f, x, y, 7, {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}},      \
     {{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}}, {0.2f, 0.2f}, {0, 0}, 1, {1, 1}, {1, 1}, false}
// The binary flame hit bursts use pool 30, gravity 10, z 1.1, speed 100 to 120 and local true. The
// first colour pair has alpha 1 and the second alpha 0. The two hit rows differ only in name,
// texture and position.
#define KELMIR_FLAMEHIT(name, texture, x, y)                                                                     \
    {name, "BinaryFlamePartiHitClass", texture, 30, 10, 0, false, 0, 0, 1.1f, x, y, 7,                         \
     {{1, 0.4f, 0, 1}, {0.8f, 0, 0, 1}}, {{1, 0.6f, 0, 0}, {1, 1, 0, 0}}, {1, 1}, {100, 120}, 0, {1, 1}, {1, 1}, \
     true}
// The CS bomb bursts match the flame hits except for their class, gravity -10 instead of 10, and
// emitter values 145 and 215 instead of 0 and 0. The second colour of the first pair is also (1,
// 0.6, 0, 1) instead of (0.8, 0, 0, 1). The two rows differ in name, texture and position.
#define KELMIR_CSBOMB(name, texture, x, y)                                                                        \
    {name, "CSBombPartiClass", texture, 30, -10, 0, false, 145, 215, 1.1f, x, y, 7,                              \
     {{1, 0.4f, 0, 1}, {1, 0.6f, 0, 1}}, {{1, 0.6f, 0, 0}, {1, 1, 0, 0}}, {1, 1}, {100, 120}, 0, {1, 1}, {1, 1}, \
     true}

// Particle textures are file names with the .png extension, unlike the picture names in the sprite
// rows. The evade rows draw enemy pictures such as TROLL.png and ANDNOT_LEFT.png from a pool of
// 256, white at alpha 0.5 in all four colours, with life 0.2, speed 0 and z -0.1. mmathbombparti
// has the largest pool at 500 and the only blend value other than 7, namely 1. The two binary
// flame dot rows alone set the value after gravity to 20 and the circle emitter to true.
const ParticleSpec particles[] = {
    {"mhomingpaintrocketparti", "HomingPaintRocketPartiClass", "Particle_Texture.png", 100, 0, 0, false, 0, 0,
     -0.1f, -2700, -2800, 7, {{1, 0, 0, 1}, {0.2f, 1, 0.2f, 1}}, {{1, 1, 0, 0}, {0, 0.2f, 1, 0}}, {0.3f, 0.3f},
     {0, 0}, 1, {0.3f, 0.3f}, {0.3f, 0.3f}, false},
    KELMIR_EVADE("mtrollevadeparti1", "TrollEvadeParti1Class", "TROLL.png", -2600, -2800),
    KELMIR_EVADE("mtrollevadeparti2", "TrollEvadeParti2Class", "TROLLleft.png", -2600, -2700),
    KELMIR_EVADE("mandnotevadeparti2", "AndNotEvadeParti2Class", "ANDNOT_LEFT.png", -2700, -2700),
    KELMIR_EVADE("mandnotevadeparti1", "AndNotEvadeParti1Class", "ANDNOT_DEFAULT.png", -2800, -2700),
    {"mmathbombparti", "MathBombPartiClass", "Particle_Texture.png", 500, 0, 0, false, 0, 0, 0.1f, -2800, -2800, 1,
     {{0, 0, 0.6f, 1}, {0, 0, 0.6f, 1}}, {{0, 0, 0.6f, 0}, {0, 0, 0.6f, 0}}, {0.4f, 0.4f}, {0, 0}, 1,
     {0.3f, 0.3f}, {0.3f, 0.3f}, false},
    KELMIR_FLAMEHIT("mbinaryflamepartihit2", "test1.png", -2900, -2800),
    {"mbinaryflamepartidot2", "BinaryFlamePartiDotClass", "test0.png", 30, 0, 20, true, 20, 0, 1.1f, -3100, -2800,
     7, {{1, 0.4f, 0, 1}, {0.8f, 0, 0, 1}}, {{1, 0.6f, 0, 0}, {1, 1, 0, 0}}, {2, 4}, {20, 30}, 0, {1, 1}, {1, 1},
     true},
    KELMIR_CSBOMB("mcsbombparti1", "Animation0.png", -2900, -2700),
    KELMIR_CSBOMB("mcsbombparti2", "Animation1.png", -3000, -2700),
    {"mbinaryflamepartidot1", "BinaryFlamePartiDotClass", "test.png", 30, 0, 20, true, 20, 0, 1.1f, -3200, -2801,
     7, {{1, 0.4f, 0, 1}, {0.8f, 0, 0, 1}}, {{1, 0.6f, 0.2f, 0}, {1, 1, 0, 0}}, {2, 4}, {20, 30}, 0, {1, 1},
     {1, 1}, true},
    KELMIR_FLAMEHIT("mbinaryflamepartihit1", "test00.png", -3000, -2800),
};
} // namespace

// Layer 1 of the main level, the play layer, carries all four kinds of content, and its final flag
// is false where the HUD layer's is true.
LayerSpec Level0Layer1()
{
    // Each list is passed with its count from KELMIR_COUNT on its own array, in the order texts,
    // sounds, sprites, particles.
    return LayerSpec{texts,   KELMIR_COUNT(texts),   sounds,    KELMIR_COUNT(sounds),
                     sprites, KELMIR_COUNT(sprites), particles, KELMIR_COUNT(particles), false};
}
} // namespace Content
