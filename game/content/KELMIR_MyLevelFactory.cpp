/*
 * Builds each level from the content tables. CreateLevel makes a fresh set of collision actors.
 * BuildLevel then names the level, starts its music, and makes three layers with their collision
 * grids, a camera on layer 2 and a viewport, and builds each layer in turn: texts, sounds,
 * sprites, then particle systems, then its static collision file. While the layers build, their
 * pictures decode ahead; those still undecoded wait for the game in m_undecoded. The setups table
 * is indexed by the level constants, which GetLevelIndex maps from names.
 */
#include "game/content/KELMIR_MyLevelFactory.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_JukeBox.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_CircleEmitter.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_PointEmitter.h"
#include "framework/Quillworks_Sound.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_SpriteAnimation.h"
#include "framework/Quillworks_Text.h"
#include "framework/Quillworks_Viewport.h"
#include "game/level/KELMIR_CameraFollowClass.h"
#include "game/screens/KELMIR_CharSelectClass.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/KELMIR_GameRecord.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/screens/KELMIR_MainMenuClass.h"
#include "game/screens/KELMIR_SplashScreenClass.h"
#include "physics/Physics_MassProperties.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_PicturePrefetch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

struct MyLevelFactory::LevelSetup {
    const char* name;
    const char* hudName;
    bool clearBackBuffer;
    // Passed in order to the viewport's clear colour.
    float viewportColor[4];
    // Depth of layer 2; layers 0 and 1 sit at depth 0.
    float layer2Depth;
    const char* music; // null: no juke box
    float musicVolume;
    // One grid per layer, in layer order. BuildLevel truncates the values after the origin to int,
    // so Splash's grids run from (-512, -384), 1024 by 768, in cells of 100.
    float grids[3][5]; // origin x, origin y, width, height, cell size
};

namespace {

// Viewport grey of the menu and character-select levels.
const float menuGray = 0.25098f;

// The network gate: collision objects and bodies are made only when no
// network game runs or this side hosts it.
bool GateOpen()
{
    // With no game instance the gate counts as open.
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    return !game || !game->IsNetworkGame() || game->IsServer();
}

// The engine path, below the game's folder, of an animation's picture.
std::string AnimationPicture(const char* image)
{
    // An image stem X gives \Resources\Animations\X.png; callers add the game folder in front.
    return std::string("\\Resources\\Animations\\") + image + ".png";
}

Core::String Directory()
{
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    // Falls back to the current folder before the game exists.
    return game ? game->GetDirectory() : Core::String(".");
}

// The tutorial's floor is a large picture only the tutorial shows: a game
// without the tutorial builds its sprite with no animation, so the picture
// is neither decoded nor made a texture.
bool LeftUnloaded(int level, const Content::SpriteSpec& spec)
{
    // True only for level 0's tutorial_background when a running record has the tutorial off; with
    // no record yet, the picture loads.
    if (level != MyLevelFactory::Level0 || std::strcmp(spec.name, "tutorial_background") != 0)
        return false;
    const GameRecord* record = Actors::RunningRecord();
    return record && !record->tutorial;
}

bool NoneLeftUnloaded(int, const Content::SpriteSpec&)
{
    // Skips nothing, so SpritePictures lists every sprite picture.
    return false;
}

// The engine paths of the pictures of a level's sprites, each once, in the
// order the level loads them; the sprites `skip` names are passed over.
std::vector<std::string> SpritePicturesBut(int level, bool (*skip)(int, const Content::SpriteSpec&))
{
    std::vector<std::string> files;
    // An out-of-range level gives an empty list, and layer 2 adds nothing since Content::Layer
    // returns an empty spec for it. A file met again is dropped, so it keeps the place of its
    // first sprite.
    for (int index = 0; level >= 0 && level < MyLevelFactory::LevelCount && index < 3; ++index) {
        const Content::LayerSpec layer = Content::Layer(level, index);
        for (int i = 0; i < layer.spriteCount; ++i) {
            if (skip(level, layer.sprites[i]))
                continue;
            for (int a = 0; a < layer.sprites[i].animationCount; ++a) {
                std::string file = AnimationPicture(layer.sprites[i].animations[a].image);
                if (std::find(files.begin(), files.end(), file) == files.end())
                    files.push_back(std::move(file));
            }
        }
    }
    return files;
}

// The full paths of the pictures a level's textures are made from, in about
// the order it makes them: the texts' fonts, the sprites, the particles.
std::vector<std::string> LevelPictures(int level)
{
    std::vector<std::string> pictures;
    for (int i = 0; i < 3; ++i) {
        const Content::LayerSpec layer = Content::Layer(level, i);
        // A font F gives \Resources\Fonts\F\F.png. Unlike sprite pictures, fonts and particle
        // textures are not de-duplicated.
        for (int t = 0; t < layer.textCount; ++t)
            pictures.push_back(std::string("\\Resources\\Fonts\\") + layer.texts[t].font + "\\" +
                               layer.texts[t].font + ".png");
    }
    // The tutorial floor is left out here exactly when BuildLayer leaves it unloaded.
    for (std::string& picture : SpritePicturesBut(level, &LeftUnloaded))
        pictures.push_back(std::move(picture));
    for (int i = 0; i < 3; ++i) {
        const Content::LayerSpec layer = Content::Layer(level, i);
        for (int p = 0; p < layer.particleCount; ++p)
            pictures.push_back(std::string("\\Resources\\ParticleSystems\\") + layer.particles[p].texture);
    }
    // Only now does each path get the game folder in front.
    for (std::string& picture : pictures)
        picture = std::string(Directory().c_str()) + picture;
    return pictures;
}

} // namespace

namespace {
const MyLevelFactory::LevelSetup setups[MyLevelFactory::LevelCount] = {
    {"level0", "level0_HUD", false, {1, 1, 1, 1}, 724.264f, "\\Resources\\JukeBoxes\\JukeBox1\\BattleTheme.wav", 0.2f,
     {{-3670, -3451, 4170, 3826, 100}, {-6699, -6700, 7700, 77699, 100}, {-1000, -1001, 11000, 2001, 100}}},
    {"Menu", "Menu_HUD", false, {menuGray, menuGray, menuGray, 1}, 724.264f,
     "\\Resources\\JukeBoxes\\JukeBox0\\MenuTheme.wav", 1.0f,
     {{-915, -448, 1506, 748, 100}, {-629, -442, 1349, 826, 100}, {-400, -300, 800, 600, 100}}},
    {"CharSelect", "CharSelect_HUD", false, {menuGray, menuGray, menuGray, 1}, 772.548f,
     "\\Resources\\JukeBoxes\\JukeBox0\\MenuTheme.wav", 1.0f,
     {{-512, -356, 1070, 676, 100}, {-512, -384, 1024, 768, 100}, {-512, -320, 1024, 640, 100}}},
    {"Splash", "Splash_HUD", true, {1, 1, 1, 1}, 927.058f, nullptr, 0.0f,
     {{-512, -384, 1024, 768, 100}, {-512, -384, 1024, 768, 100}, {-512, -384, 1024, 768, 100}}},
};
} // namespace

const char* MyLevelFactory::MusicFile(int level)
{
    // Null outside the levels and for Splash, which has no music.
    return level >= 0 && level < LevelCount ? setups[level].music : nullptr;
}

std::vector<std::string> MyLevelFactory::SpritePictures(int level)
{
    // Unlike LevelPictures, lists no fonts or particle textures, skips no sprite and adds no
    // folder.
    return SpritePicturesBut(level, &NoneLeftUnloaded);
}

std::vector<std::string> MyLevelFactory::TakeUndecodedPictures()
{
    std::vector<std::string> files;
    // The swap empties m_undecoded, so each list is handed out once.
    files.swap(m_undecoded);
    return files;
}

MyLevelFactory::MyLevelFactory() : m_camera(nullptr), m_viewport(nullptr)
{
    // Actors stay null until the first CreateLevel.
    for (Collision2D::CollisionActor*& a : m_actors)
        a = nullptr;
    ResetObjectPointers();
}

MyLevelFactory::~MyLevelFactory() {}

bool MyLevelFactory::GetLevelIndex(const Core::String& name, unsigned int& index)
{
    for (int i = 0; i < LevelCount; ++i) {
        // Exact name match. The position found is the level constant, so the table order must
        // follow the constants; index is untouched when no name matches.
        if (name.compare(setups[i].name) == 0) {
            index = static_cast<unsigned int>(i);
            return true;
        }
    }
    return false;
}

void MyLevelFactory::ResetObjectPointers()
{
    for (Quillworks::Layer*& layer : m_layers)
        layer = nullptr;
    m_camera = nullptr;
    m_viewport = nullptr;
}

Collision2D::CollisionActor* MyLevelFactory::GetCollisionActor(int index) const
{
    // Null outside 0..Count-1, and before the first CreateLevel.
    return index >= 0 && index < CollisionActors::Count ? m_actors[index] : nullptr;
}

void MyLevelFactory::CreateCollisionActors()
{
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    for (int i = 0; i < CollisionActors::Count; ++i) {
        // Every call builds all 87 actors anew, overwriting the stored pointers, and registers
        // each with the running game when there is one.
        m_actors[i] = CollisionActors::Build(i);
        if (game)
            game->AddCollisionAssets(m_actors[i]);
    }
}

Quillworks::Level* MyLevelFactory::CreateLevel(unsigned int index)
{
    // Built before the switch, so even an unknown index, which returns null, makes them.
    CreateCollisionActors();
    switch (index) {
    case Level0:
        return CreateLevel0();
    case Menu:
        return CreateMenu();
    case CharSelect:
        return CreateCharSelect();
    case Splash:
        return CreateSplash();
    default:
        return nullptr;
    }
}

Quillworks::Level* MyLevelFactory::CreateLevel0() { return BuildLevel(new Level0Class(), setups[Level0]); }
Quillworks::Level* MyLevelFactory::CreateMenu() { return BuildLevel(new MainMenuClass(), setups[Menu]); }
Quillworks::Level* MyLevelFactory::CreateCharSelect()
{
    return BuildLevel(new CharSelectClass(), setups[CharSelect]);
}
Quillworks::Level* MyLevelFactory::CreateSplash() { return BuildLevel(new SplashScreenClass(), setups[Splash]); }

Quillworks::Level* MyLevelFactory::BuildLevel(Quillworks::Level* level, const LevelSetup& setup)
{
    // The level's index is the setup's position in setups, so setup must be an element of that
    // table: &setups[3] gives 3, Splash.
    const int index = int(&setup - setups);
    level->SetName(setup.name);
    level->SetClearBackBuffer(setup.clearBackBuffer);
    // Only Splash clears the back buffer, and it clears to white.
    if (setup.clearBackBuffer)
        level->SetClearColor(Math::Color(1, 1, 1, 1));
    // Levels without music get no juke box. The others play their single track on repeat at the
    // setup's volume: 0.2 in level 0, 1.0 in the menus.
    if (setup.music) {
        std::vector<Core::String> tracks;
        tracks.push_back(Directory() + setup.music);
        Quillworks::JukeBox* jukeBox = level->CreateJukeBox(tracks);
        jukeBox->SetFadeTime(0);
        std::srand(static_cast<unsigned int>(std::time(nullptr)));
        jukeBox->SetShuffle(false);
        jukeBox->SetRepeat(true);
        jukeBox->PlayMusic(-1);
        jukeBox->SetMusicVolume(setup.musicVolume, 0);
    }
    const float depths[3] = {0.0f, 0.0f, setup.layer2Depth};
    // Layer 0 takes the HUD name; only layers 1 and 2 get their scale and rotation set.
    const char* names[3] = {setup.hudName, "layer1", "layer2"};
    for (int i = 0; i < 3; ++i) {
        Quillworks::Layer* layer = new Quillworks::Layer(depths[i]);
        layer->SetName(names[i]);
        if (i > 0) {
            layer->SetScale(1, 1);
            layer->SetRotation(0);
        }
        const float* g = setup.grids[i];
        // Grid values after the origin are truncated to int.
        layer->SetCollisionProperties(Math::Point2D(g[0], g[1]), int(g[2]), int(g[3]), int(g[4]));
        m_layers[i] = layer;
    }
    // Only level 0 gets a CameraFollowClass; either camera goes into layer 2 and becomes the
    // viewport's.
    Quillworks::Camera* camera = index == Level0 ? new CameraFollowClass(45.0f) : new Quillworks::Camera(45.0f);
    camera->SetName("camera0");
    camera->SetPosition(0, 0);
    m_layers[2]->AddGameObject(camera);
    m_camera = camera;
    Quillworks::Viewport* viewport = new Quillworks::Viewport(0, 0, 1024, 768);
    viewport->SetClearColor(Math::Color(setup.viewportColor[0], setup.viewportColor[1], setup.viewportColor[2],
                                        setup.viewportColor[3]));
    viewport->SetCamera(camera);
    m_viewport = viewport;
    for (Quillworks::Layer* layer : m_layers)
        level->AddLayer(layer);
    level->AddViewport(viewport);
    // Pictures the engine made for itself before are not the level's.
    Renderer::TakeUndecodedPictures();
    // Every picture of the level decodes on the picture workers while the
    // textures before it are made, so none is read in play.
    const std::vector<std::string> pictures = LevelPictures(index);
    // The second argument is false only for Splash, matching the mipmaps choice in BuildLayer.
    Renderer::PicturePrefetch::StartForTextures(pictures, index != Splash);
    // Layers build in order 0, 1, 2, after the prefetch starts and before it is dropped.
    for (int i = 0; i < 3; ++i)
        BuildLayer(index, i);
    Renderer::PicturePrefetch::Drop();
    // What still failed to decode is kept for MyGame::OnUpdate, which takes it and exits when the
    // report fails.
    m_undecoded = Renderer::TakeUndecodedPictures();
    return level;
}

void MyLevelFactory::BuildLayer(int level, int layerIndex)
{
    Quillworks::Layer* layer = GetLayer(layerIndex);
    // Returns early when the layer is missing, so nothing is added and no collision file is read.
    if (!layer)
        return;
    const Content::LayerSpec spec = Content::Layer(level, layerIndex);
    for (int i = 0; i < spec.textCount; ++i)
        AddText(layer, spec.texts[i], spec.hud);
    for (int i = 0; i < spec.soundCount; ++i)
        AddSound(layer, spec.sounds[i]);
    // The splash's full-screen pictures lie at the depth where a texel is a
    // pixel: a mip chain would cost a third more memory and upload for
    // levels nothing samples.
    const bool mipmaps = level != Splash;
    for (int i = 0; i < spec.spriteCount; ++i) {
        // The row is copied so the tutorial floor can lose its animations without changing the
        // shared table.
        Content::SpriteSpec sprite = spec.sprites[i];
        if (LeftUnloaded(level, sprite))
            sprite.animationCount = 0;
        AddSprite(layer, sprite, spec.hud, mipmaps);
    }
    for (int i = 0; i < spec.particleCount; ++i)
        AddParticleSystem(layer, spec.particles[i]);
    // For example, level 3, layer 1 reads \Resources\Layers Collisions\level3_layer1.txt below the
    // game folder.
    layer->ReadInformation_StaticCollision(Directory() + "\\Resources\\Layers Collisions\\level" +
                                           std::to_string(level).c_str() + "_layer" +
                                           std::to_string(layerIndex).c_str() + ".txt");
}

void MyLevelFactory::AddText(Quillworks::Layer* layer, const Content::TextSpec& spec, bool hud)
{
    // The font path has no extension, while LevelPictures prefetches the same path with .png.
    const Core::String font =
        Directory() + "\\Resources\\Fonts\\" + spec.font + "\\" + spec.font;
    Quillworks::Text* text = ContentClasses::MakeText(spec.className, spec.text, font);
    text->SetName(spec.name);
    text->SetPosition(spec.x, spec.y);
    text->SetLifeTime(0);
    text->SetVisible(spec.visible);
    text->SetRotationAngle(0);
    text->SetScale(1, 1);
    text->SetCenter(Math::Point2D(0, 0));
    text->SetOpacity(spec.opacity);
    text->SetZOrder(spec.z);
    // Only objects of a layer whose spec has hud set are marked as HUD objects.
    if (hud)
        text->SetHUDObject(true);
    layer->AddGameObject(text);
}

void MyLevelFactory::AddSound(Quillworks::Layer* layer, const Content::SoundSpec& spec)
{
    const Core::String path = Directory() + "\\Resources\\Sounds\\" + spec.file;
    // The row's className selects the class through ContentClasses::MakeSound.
    Quillworks::Sound* sound = ContentClasses::MakeSound(spec.className, path, spec.mode, 400.0f, false, 0.0f, false);
    sound->SetName(spec.name);
    sound->SetPosition(spec.x, spec.y);
    sound->SetVolume(spec.volume);
    sound->SetPitch(spec.pitch);
    sound->SetLifeTime(0);
    layer->AddGameObject(sound);
}

void MyLevelFactory::AddSprite(Quillworks::Layer* layer, const Content::SpriteSpec& spec, bool hud, bool mipmaps)
{
    AnimationList animations;
    // Each animation makes its texture from the image's PNG with the level's mipmap choice and
    // takes the image stem as its name. A row with count 0 gives a sprite without animations.
    for (int a = 0; a < spec.animationCount; ++a) {
        const Content::AnimationSpec& anim = spec.animations[a];
        const Core::String path = Directory() + AnimationPicture(anim.image).c_str();
        const Core::Pointer<Renderer::ITexture> texture = Renderer::CreateTexture(path.c_str(), mipmaps);
        Quillworks::SpriteAnimation* animation =
            new Quillworks::SpriteAnimation(texture, anim.columns, anim.rows, anim.frames, 1.0f);
        animation->SetName(anim.image);
        animations.push_back(Core::Pointer<Quillworks::SpriteAnimation>(animation));
    }
    Quillworks::Sprite* sprite = ContentClasses::MakeSprite(spec.className, animations);
    // A collision object is made only for rows with a collision type and only when the network
    // gate is open; its actor is looked up by the row's actor index. It is deleted here only when
    // AddCollision refuses it.
    if (spec.collision != Content::NoCollision && GateOpen()) {
        Collision2D::DynamicObject* object = new Collision2D::DynamicObject();
        object->AddCollisionData(GetCollisionActor(spec.actor), 0, 0);
        object->SetCollisionType(static_cast<uint8_t>(spec.collision));
        object->SetCollisionThickness(spec.thickness);
        object->SetBoundingRectangleCheckingTileMap(true);
        object->SetZCollision(0);
        object->SetCanCollid(0, true);
        object->SetUpdateOnIdle(spec.idle);
        if (!sprite->AddCollision(object, layer->GetCollisionId()))
            delete object;
    }
    sprite->SetName(spec.name);
    // The actor index is stored even when no collision object was made.
    sprite->SetCollisionActorIndex(spec.actor);
    sprite->SetOpacity(spec.opacity);
    sprite->Play(spec.playing);
    sprite->SetPosition(spec.x, spec.y);
    // Starts on animation 0 at the row's frame.
    sprite->SetCurrentAnimationIndex(0, false);
    sprite->SetCurrentFrameIndex(spec.frame, false);
    sprite->SetLoop(spec.loop);
    sprite->SetAnimationSpeed(1.0f);
    sprite->SetFlipHorizontal(spec.flipH);
    sprite->SetFlipVertical(false);
    sprite->SetLifeTime(0);
    sprite->SetVisible(spec.visible);
    sprite->SetRotationAngle(spec.rotation);
    sprite->SetScale(spec.scale, spec.scale);
    sprite->SetCenter(Math::Point2D(0, 0));
    sprite->SetZOrder(spec.z);
    if (hud)
        sprite->SetHUDObject(true);
    // A rigid body needs mass 0 or more and an open gate, and it starts at rest.
    if (spec.mass >= 0 && GateOpen()) {
        sprite->SetCenter(Math::Point2D(0, 0));
        sprite->AddPhysicalProperties(Physics2D::MassProperties(spec.mass, spec.inertia, Math::Point2D(0, 0)), 0);
        sprite->SetVelocity(Math::Vector2D(0, 0));
        sprite->SetAngularVelocity(0);
    }
    layer->AddGameObject(sprite);
}

void MyLevelFactory::AddParticleSystem(Quillworks::Layer* layer, const Content::ParticleSpec& spec)
{
    Core::Pointer<Quillworks::ParticleEmitter> emitter;
    // A circle emitter reads emitterA as its radius; a point emitter reads emitterA and emitterB
    // as its angle range.
    if (spec.circleEmitter)
        emitter = new Quillworks::CircleEmitter(Math::Point2D(0, 0), spec.emitterA);
    else
        emitter = new Quillworks::PointEmitter(Math::Point2D(0, 0), spec.emitterA, spec.emitterB);
    const Core::String texture = Directory() + "\\Resources\\ParticleSystems\\" + spec.texture;
    Quillworks::ParticleSystem* system = ContentClasses::MakeParticleSystem(
        spec.className, texture, spec.maxParticles, 256.0f, Math::Vector2D(spec.gravityX, spec.gravityY));
    system->SetEmitter(emitter);
    system->SetName(spec.name);
    system->SetLifeTime(0);
    system->SetZOrder(spec.z);
    system->SetPosition(spec.x, spec.y);
    system->SetRotationAngle(0);
    system->SetScale(1, 1);
    system->SetCenter(Math::Point2D(0, 0));
    system->SetVisible(true);
    // A master emits nothing; the game raises the rate of its clones.
    system->SetRecycleParticles(true);
    system->SetEmissionRate(0, 0);
    system->SetSrcBlendFactor(6);
    system->SetDstBlendFactor(static_cast<unsigned int>(spec.destinationBlend));
    // The start and end colours each come as two RGBA rows, passed as the setter's two colours.
    const float(*c)[4] = spec.startColor;
    system->SetParticleStartingColor(Math::Color(c[0][0], c[0][1], c[0][2], c[0][3]),
                                     Math::Color(c[1][0], c[1][1], c[1][2], c[1][3]));
    c = spec.endColor;
    system->SetParticleEndingColor(Math::Color(c[0][0], c[0][1], c[0][2], c[0][3]),
                                   Math::Color(c[1][0], c[1][1], c[1][2], c[1][3]));
    system->SetParticleLifeTime(spec.life[0], spec.life[1]);
    system->SetParticleSpeed(spec.speed[0], spec.speed[1]);
    system->SetParticleRotationSpeed(0, 0);
    system->SetParticleDirection(static_cast<unsigned int>(spec.directionMode));
    // Each scale bound is uniform: the same value for x and y.
    system->SetParticleStartingScale(Math::Vector2D(spec.startScale[0], spec.startScale[0]),
                                     Math::Vector2D(spec.startScale[1], spec.startScale[1]));
    system->SetParticleEndingScale(Math::Vector2D(spec.endScale[0], spec.endScale[0]),
                                   Math::Vector2D(spec.endScale[1], spec.endScale[1]));
    system->SetUseLocalCoordinates(spec.localCoordinates);
    system->WarmUp(0);
    layer->AddGameObject(system);
}

const char* MyLevelFactory::GetClassName() const
{
    return "MyLevelFactory";
}
