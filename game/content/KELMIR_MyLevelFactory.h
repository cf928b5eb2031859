#pragma once

#include <string>
#include <vector>

#include "core/Core_Pointer.h"
#include "framework/Quillworks_LevelFactory.h"
#include "game/content/KELMIR_CollisionActors.h"
#include "game/content/KELMIR_ContentSpecs.h"

namespace Collision2D {
class CollisionActor;
}
namespace Quillworks {
class Camera;
class GameObject;
class JukeBox;
class Layer;
class Level;
class Viewport;
} // namespace Quillworks

// Builds the game's four levels: "level0" (the main level), "Menu",
// "CharSelect" and "Splash". Before every level it rebuilds the collision
// actors; each level gets three layers, a camera, a viewport and, but for
// the splash, a juke box, then its layers are filled from the content rows.
class MyLevelFactory : public Quillworks::LevelFactory {
public:
    enum { Level0 = 0, Menu = 1, CharSelect = 2, Splash = 3, LevelCount = 4 };

    MyLevelFactory();
    ~MyLevelFactory() override;
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MyLevelFactory); }

    unsigned int GetLevelsCount() override { return LevelCount; }
    Quillworks::Level* CreateLevel(unsigned int index) override;
    void OnLevelChange() override { ResetObjectPointers(); }
    bool GetLevelIndex(const Core::String& name, unsigned int& index) override;

    // The engine path, below the game's folder, of a level's music; null
    // for a level without music or an unknown index.
    static const char* MusicFile(int level);
    // The engine paths, below the game's folder, of the pictures a level's
    // sprites are drawn from, in the order the level loads them.
    static std::vector<std::string> SpritePictures(int level);

    // The pictures of the last level built that did not decode as its
    // textures were made (full engine paths); the list is emptied. The
    // start-up check reads each picture's structure, not its pixels, so one
    // damaged inside its compressed data shows only here.
    std::vector<std::string> TakeUndecodedPictures();

    void CreateCollisionActors();
    void ResetObjectPointers();

    Quillworks::Level* CreateLevel0();
    Quillworks::Level* CreateMenu();
    Quillworks::Level* CreateCharSelect();
    Quillworks::Level* CreateSplash();

    Collision2D::CollisionActor* GetCollisionActor(int index) const;
    Quillworks::Layer* GetLayer(int index) const { return index >= 0 && index < 3 ? m_layers[index] : nullptr; }

    // Builds every object of a content layer into `layer` and reads the
    // layer's static-collision file.
    void BuildLayer(int level, int layerIndex);

    struct LevelSetup;

private:
    Quillworks::Level* BuildLevel(Quillworks::Level* level, const LevelSetup& setup);
    void AddText(Quillworks::Layer* layer, const Content::TextSpec& spec, bool hud);
    void AddSound(Quillworks::Layer* layer, const Content::SoundSpec& spec);
    // mipmaps: false for pictures always drawn one texel to one pixel, which
    // never sample a smaller level.
    void AddSprite(Quillworks::Layer* layer, const Content::SpriteSpec& spec, bool hud, bool mipmaps);
    void AddParticleSystem(Quillworks::Layer* layer, const Content::ParticleSpec& spec);

    Collision2D::CollisionActor* m_actors[CollisionActors::Count];
    Quillworks::Layer* m_layers[3];
    Quillworks::Camera* m_camera;
    Quillworks::Viewport* m_viewport;
    std::vector<std::string> m_undecoded;
};
