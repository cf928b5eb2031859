#pragma once

// The rows from which the level content is built: one row per object, in
// creation order. A layer is built as its texts, then sounds, then sprites,
// then particle systems, which is the order of every layer of the game.
namespace Content {

struct AnimationSpec {
    const char* image; // file stem under Resources/Animations, also the animation's name
    int columns, rows, frames;
};

enum { NoCollision = -1, RectangleCollision = 0, GeometricCollision = 1 };

struct SpriteSpec {
    const char* name;
    const char* className; // null: a plain sprite
    float x, y, z;
    bool visible;
    float opacity, scale, rotation;
    int actor;       // collision actor index
    int collision;   // NoCollision, RectangleCollision or GeometricCollision
    float thickness;
    bool idle;       // tested while it does not move
    float mass, inertia; // mass below 0: no rigid body
    bool playing, loop;
    int frame;
    bool flipH;
    int animationCount;
    AnimationSpec animations[5];
};

struct TextSpec {
    const char* name;
    const char* className; // null: a plain text
    const char* font;      // folder and stem under Resources/Fonts
    const char* text;
    float x, y;
    bool visible;
    float z, opacity;
};

struct SoundSpec {
    const char* name;
    const char* className;
    const char* file; // under Resources/Sounds
    int mode;         // 1 placed in the world, 0 relative to the listener
    float x, y, volume, pitch;
};

struct ParticleSpec {
    const char* name;
    const char* className;
    const char* texture; // under Resources/ParticleSystems
    int maxParticles;
    float gravityX, gravityY;
    bool circleEmitter;            // else a point emitter
    float emitterA, emitterB;      // point: angle range; circle: radius in A
    float z, x, y;
    int destinationBlend;
    float startColor[2][4], endColor[2][4];
    float life[2], speed[2];
    int directionMode;
    float startScale[2], endScale[2];
    bool localCoordinates;
};

struct LayerSpec {
    const TextSpec* texts;
    int textCount;
    const SoundSpec* sounds;
    int soundCount;
    const SpriteSpec* sprites;
    int spriteCount;
    const ParticleSpec* particles;
    int particleCount;
    bool hud; // layer 0 of every level: drawn in screen space
};

} // namespace Content
