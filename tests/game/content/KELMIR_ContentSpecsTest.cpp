/*
 * Checks the static content tables that Content::Layer returns for levels 0 to 3 against fixed
 * counts and against the collision actor table. When a Resources folder sits beside the test
 * executable, it also checks that every file those tables name exists and that each animation
 * picture's pixel size divides by its grid. CountLayer folds one layer into a Counts tally that
 * the inventory test compares field by field. ResourcesDir, Exists and PngSize find and probe the
 * files. The file tests skip rather than fail when that folder is absent.
 */
#include <gtest/gtest.h>

#include "game/content/KELMIR_CollisionActors.h"
#include "game/content/KELMIR_ContentSpecs.h"

#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using Content::LayerSpec;

namespace {

// Tally for one layer. The first four fields copy the layer's own counts; CountLayer fills the
// last three from its sprites. In an expectation, a negative shown value means the visible count
// is not checked.
struct Counts {
    int texts, sounds, sprites, particles, shown, collisions, bodies;
};

// Counts visible sprites, sprites whose collision is not Content::NoCollision, and sprites with a
// mass of zero or more, in one pass. A negative mass therefore keeps a sprite out of the bodies
// count.
Counts CountLayer(int level, int layer)
{
    const LayerSpec l = Content::Layer(level, layer);
    Counts c{l.textCount, l.soundCount, l.spriteCount, l.particleCount, 0, 0, 0};
    for (int i = 0; i < l.spriteCount; ++i) {
        c.shown += l.sprites[i].visible ? 1 : 0;
        c.collisions += l.sprites[i].collision != Content::NoCollision ? 1 : 0;
        c.bodies += l.sprites[i].mass >= 0 ? 1 : 0;
    }
    return c;
}

} // namespace

TEST(ContentSpecs, LayerInventories)
{
    const struct {
        int level, layer;
        Counts want;
    } cases[] = {
        {0, 0, {31, 0, 37, 0, 6, 13, 0}},
        {0, 1, {1, 26, 38, 12, -1, 30, 19}},
        {1, 0, {0, 3, 16, 0, 6, 14, 0}},
        {1, 1, {2, 0, 5, 0, 1, 0, 3}},
        {2, 0, {12, 3, 27, 0, -1, 23, 0}},
        {2, 1, {0, 0, 1, 0, 1, 0, 0}},
        {3, 0, {0, 0, 4, 0, 4, 0, 0}},
        {3, 1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Counts got = CountLayer(c.level, c.layer);
        // One loop covers all eight layers, so each failure is tagged with level and layer, e.g.
        // "2_0".
        const std::string where = std::to_string(c.level) + "_" + std::to_string(c.layer);
        EXPECT_EQ(got.texts, c.want.texts) << where;
        EXPECT_EQ(got.sounds, c.want.sounds) << where;
        EXPECT_EQ(got.sprites, c.want.sprites) << where;
        EXPECT_EQ(got.particles, c.want.particles) << where;
        // The -1 entries for 0_1 and 2_0 skip only this check; every other field is always
        // compared.
        if (c.want.shown >= 0) {
            EXPECT_EQ(got.shown, c.want.shown) << where;
        }
        EXPECT_EQ(got.collisions, c.want.collisions) << where;
        EXPECT_EQ(got.bodies, c.want.bodies) << where;
    }
}

// A sprite's collision frame is looked up by its animation and frame index,
// so its actor must list the same animations with the same frame counts.
TEST(ContentSpecs, EverySpriteMatchesItsCollisionActor)
{
    std::set<int> used;
    // Only layers 0 and 1 have content tables. Layer 2 appears only in the resource test, as a
    // collision text file.
    for (int level = 0; level < 4; ++level) {
        for (int layer = 0; layer < 2; ++layer) {
            const LayerSpec l = Content::Layer(level, layer);
            for (int i = 0; i < l.spriteCount; ++i) {
                const Content::SpriteSpec& s = l.sprites[i];
                const CollisionActors::ActorSpec* actor = CollisionActors::Spec(s.actor);
                // ASSERT leaves the test here, because the lines below dereference the actor.
                ASSERT_NE(actor, nullptr) << s.name;
                used.insert(s.actor);
                // The counts must agree first, because the loop below indexes both animation
                // arrays up to the sprite's count.
                ASSERT_EQ(actor->animationCount, s.animationCount) << s.name;
                for (int a = 0; a < s.animationCount; ++a) {
                    EXPECT_STREQ(actor->animations[a].image, s.animations[a].image) << s.name;
                    EXPECT_EQ(actor->animations[a].frames, s.animations[a].frames) << s.name;
                    // A sheet cut into columns × rows cells holds at most that many frames, e.g. 4
                    // columns by 2 rows allow 8.
                    EXPECT_LE(s.animations[a].frames, s.animations[a].columns * s.animations[a].rows) << s.name;
                }
            }
        }
    }
    // The number of distinct actor ids used across all layers must equal CollisionActors::Count,
    // which catches actors that no sprite refers to.
    EXPECT_EQ(int(used.size()), CollisionActors::Count) << "every actor serves some sprite";
}

TEST(ContentSpecs, NamesTheGameClassesLookUp)
{
    const struct {
        int level, layer;
        const char* name;
        const char* className;
    } cases[] = {
        {0, 0, "hudmousecursor", "MenuMouseClass"}, {0, 0, "soundbar", "SoundBarClass"},
        {0, 1, "dozero1", "DozeroClass"},           {0, 1, "mouse", "MouseClass"},
        {0, 1, "mgeometrash", "GeometrashClass"},   {1, 0, "mousecursor", "MainMenuMouseClass"},
        {1, 1, "msmiley3", "MenuDozeroClass"},      {2, 0, "mousecursor", "CharSelectMouseClass"},
        {3, 0, "whitescreen", nullptr},
    };
    for (const auto& c : cases) {
        const LayerSpec l = Content::Layer(c.level, c.layer);
        // Matches are counted rather than just found, so a name that appears twice in a layer
        // fails as well.
        int found = 0;
        for (int i = 0; i < l.spriteCount; ++i) {
            if (std::string(l.sprites[i].name) == c.name) {
                ++found;
                if (c.className) {
                    EXPECT_STREQ(l.sprites[i].className, c.className) << c.name;
                } else {
                    // A null expected class name means the sprite must carry no class name at all.
                    EXPECT_EQ(l.sprites[i].className, nullptr) << c.name;
                }
            }
        }
        EXPECT_EQ(found, 1) << c.name;
    }
}

namespace {
std::string ResourcesDir()
{
    char buffer[4096];
    // readlink does not terminate its output, so the string is built from the returned length. On
    // failure the path is empty, rfind gives npos, and the result is just "/Resources/".
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string exe(buffer, n > 0 ? std::size_t(n) : 0);
    return exe.substr(0, exe.rfind('/')) + "/Resources/";
}
bool Exists(const std::string& path)
{
    struct stat st;
    // Any successful stat counts, whether the path is a file or a directory.
    return stat(path.c_str(), &st) == 0;
}
} // namespace

TEST(ContentSpecs, EveryNamedResourceIsGenerated)
{
    const std::string dir = ResourcesDir();
    if (!Exists(dir))
        GTEST_SKIP() << "no generated Resources beside the test";
    for (int level = 0; level < 4; ++level) {
        // Layer 2 has a collision text but no content table, so the continue below limits the
        // other checks to layers 0 and 1.
        for (int layer = 0; layer < 3; ++layer) {
            EXPECT_TRUE(Exists(dir + "Layers Collisions/level" + std::to_string(level) + "_layer" +
                               std::to_string(layer) + ".txt"));
            if (layer == 2)
                continue;
            const LayerSpec l = Content::Layer(level, layer);
            for (int i = 0; i < l.textCount; ++i) {
                const std::string font = l.texts[i].font;
                // Each font has its own folder holding a PNG of the same name, e.g. font f at
                // Fonts/f/f.png.
                EXPECT_TRUE(Exists(dir + "Fonts/" + font + "/" + font + ".png")) << font;
            }
            for (int i = 0; i < l.soundCount; ++i)
                EXPECT_TRUE(Exists(dir + "Sounds/" + l.sounds[i].file)) << l.sounds[i].file;
            for (int i = 0; i < l.spriteCount; ++i)
                for (int a = 0; a < l.sprites[i].animationCount; ++a)
                    EXPECT_TRUE(Exists(dir + "Animations/" + l.sprites[i].animations[a].image + ".png"))
                        << l.sprites[i].animations[a].image;
            for (int i = 0; i < l.particleCount; ++i)
                EXPECT_TRUE(Exists(dir + "ParticleSystems/" + l.particles[i].texture)) << l.particles[i].texture;
        }
    }
}

namespace {
// Width and height from a PNG's header chunk; false when it is no PNG.
bool PngSize(const std::string& path, unsigned& width, unsigned& height)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char b[24] = {};
    // The 24 bytes cover the 8-byte signature and the IHDR chunk up to its width and height. Only
    // signature bytes 1 to 3 are compared, and a short read fails.
    if (!in.read(reinterpret_cast<char*>(b), sizeof(b)) || b[1] != 'P' || b[2] != 'N' || b[3] != 'G')
        return false;
    // The PNG header stores dimensions big-endian, so bytes 00 00 04 00 give 1024.
    width = unsigned(b[16]) << 24 | unsigned(b[17]) << 16 | unsigned(b[18]) << 8 | b[19];
    height = unsigned(b[20]) << 24 | unsigned(b[21]) << 16 | unsigned(b[22]) << 8 | b[23];
    return true;
}
} // namespace

// The engine cuts a sheet by the grid the content gives: a picture whose
// size does not divide by it shows frames that straddle two cells.
TEST(ContentSpecs, EverySheetDividesIntoTheGridTheContentCutsItBy)
{
    const std::string dir = ResourcesDir();
    if (!Exists(dir))
        GTEST_SKIP() << "no generated Resources beside the test";
    for (int level = 0; level < 4; ++level) {
        for (int layer = 0; layer < 2; ++layer) {
            const LayerSpec l = Content::Layer(level, layer);
            for (int i = 0; i < l.spriteCount; ++i) {
                for (int a = 0; a < l.sprites[i].animationCount; ++a) {
                    const Content::AnimationSpec& anim = l.sprites[i].animations[a];
                    unsigned width = 0, height = 0;
                    // A missing or unreadable sheet ends the test, since there is no size to
                    // divide.
                    ASSERT_TRUE(PngSize(dir + "Animations/" + anim.image + ".png", width, height)) << anim.image;
                    // A 1024-wide picture cut into 3 columns leaves 1 pixel over and fails; 4
                    // columns give 256 each and pass.
                    EXPECT_EQ(width % unsigned(anim.columns), 0u) << anim.image << " " << width;
                    EXPECT_EQ(height % unsigned(anim.rows), 0u) << anim.image << " " << height;
                }
            }
        }
    }
}
