// Writes the seed corpus of every fuzz target: files the engine itself
// writes (saved worlds, scenes, collision layers, converted Ogg files) and
// files of the generated Resources tree beside the executable.
//   fuzz_seeds <output folder>   makes <output folder>/<target>/<seed>

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "core/Core_MemoryFile.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "engine/Engine_Text.h"
#include "engine/Engine_TransformationGroup.h"
#include "framework/Quillworks_CompositeBezierCurve.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_ReplayFrame.h"
#include "fuzz/Fuzz_InputSources.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_SaveFile.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "input/Internal_KeyboardImp.h"
#include "input/Internal_MouseImp.h"
#include "netlayer/NetLayer_NetworkFile.h"
#include "netlayer/NetLayer_NetworkProtocol.h"
#include "pal/PAL_Executable.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_PhysicsEngine.h"
#include "renderer/Renderer_ImageDecoding.h"
#include "sound/Sound_Converter.h"
#include "sound/Sound_SoundData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Raw bytes of one seed file, built up in memory and then handed to Write.
typedef std::vector<unsigned char> Bytes;

// Output folder from the command line; each target gets its own subfolder under it, made on demand
// by Folder.
std::string g_root;
// Counts every seed written, including the Ogg files the converter writes itself, for the summary
// printed by main.
int g_written = 0;

// Prints to stderr and ends the process with status 1. One unreadable resource or unwritable seed
// stops the whole run instead of leaving a corpus with gaps.
void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_seeds: %s\n", what.c_str());
    std::exit(1);
}

// Makes sure g_root and g_root/target exist and returns the target's folder. The mkdir results are
// ignored, so an existing folder is fine; a folder that cannot be made only shows up when Write
// fails to open its file.
std::string Folder(const std::string& target)
{
    const std::string path = g_root + "/" + target;
    mkdir(g_root.c_str(), 0755);
    mkdir(path.c_str(), 0755);
    return path;
}

// Writes one seed, replacing any file of the same name. The stream is checked after the write, so
// both a failed open and a short write end the run through Fail.
void Write(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const std::string path = Folder(target) + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("cannot write " + path);
    ++g_written;
}

// Reads a whole file into memory; a missing or unreadable file ends the run.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read " + path);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Resource paths are resolved against the Resources tree beside the executable, not the working
// folder, so the tool can be run from anywhere.
std::string Resource(const std::string& relative)
{
    return std::string(PAL::GetExecutableDirectory()) + "/Resources/" + relative;
}

// Copies a resource byte for byte into a target's folder under a new file name.
void CopyResource(const std::string& target, const std::string& relative, const std::string& name)
{
    Write(target, name, ReadFile(Resource(relative)));
}

// Copies the memory file's whole buffer, from its first byte to its size, whatever has been read
// from it.
Bytes Contents(const Core::MemoryFile& file)
{
    const Core::ByteBuffer& b = file.GetBuffer();
    return Bytes(b.GetData(), b.GetData() + b.GetSize());
}

// A harness byte (flags or a part selector) and then the record.
Bytes Prefixed(unsigned char first, const Core::MemoryFile& file)
{
    // For example, Prefixed(1, worldFile) gives the byte 1 followed by the saved world, which the
    // physics harness reads as bit 0 set, so it runs four frames after loading.
    Bytes bytes(1, first);
    const Bytes body = Contents(file);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// ---- physics ----

Core::Pointer<Physics2D::RigidBody> Body(float mass, float x, float y, int integrator)
{
    // The moment of inertia is twice the mass and the centre of mass sits at the origin. The
    // integrator index is passed straight through, with three null arguments as the physics
    // harness also passes them.
    Core::Pointer<Physics2D::RigidBody> b(new Physics2D::RigidBody(
        Physics2D::MassProperties(mass, mass * 2.0f, Math::Point2D()), integrator, nullptr, nullptr, nullptr));
    b->SetPosition(Math::Vector2D(x, y));
    return b;
}

// Every body integrator, joint kind and force kind, with a hole in the ids.
void BuildWorld(Physics2D::PhysicsEngine& world)
{
    using namespace Physics2D;
    // Six bodies with masses 1 to 6, placed 10 apart along x, with integrators cycling 0, 1, 2, 0,
    // 1, 2 from i % 3.
    for (int i = 0; i < 6; ++i)
        world.AddRigidBody(Body(1.0f + float(i), float(i) * 10.0f, 0.0f, i % 3));
    // Removing id 4 leaves a gap in the body ids; the joints and forces below use ids 0, 1, 2, 3,
    // 5 and 6 but never 4.
    world.RemoveRigidBody(4);
    // Each of the six joint kinds is added once, so a saved world covers every joint class.
    world.AddJoint(1, 2, Core::Pointer<Joint>(new JointHinge(Math::Point2D(5, 0), 20.0f, 0.3f)));
    world.AddJoint(2, 3, Core::Pointer<Joint>(new JointSpring(Math::Point2D(15, 0), Math::Vector2D(1, 0), 5.0f, 0.5f, 0.3f)));
    world.AddJoint(3, 0, Core::Pointer<Joint>(new JointNail(Math::Point2D(20, 0), 0.3f)));
    world.AddJoint(5, 6, Core::Pointer<Joint>(new JointSlider(Math::Vector2D(0, 1), 0.3f)));
    world.AddJoint(5, 1, Core::Pointer<Joint>(new JointFixed(0.5f)));
    world.AddJoint(6, 0, Core::Pointer<Joint>(new JointAngularMotor(2.0f, 10.0f)));
    // Receives the slot of each added force; every call overwrites it and nothing here reads it.
    int32_t index = 0;
    world.AddRigidBodyForce(1, Core::Pointer<Force>(new GravityForce()), index);
    world.AddRigidBodyForce(2, Core::Pointer<Force>(new DragForce(0.1f, 0.2f)), index);
    world.AddRigidBodyForce(3, Core::Pointer<Force>(new ConstantForce(Math::Vector2D(1, 2), 3.0f)), index);
    // Body 3 gets a second constant force made with the other constructor, so the saved world has
    // a body with more than one force.
    world.AddRigidBodyForce(3, Core::Pointer<Force>(new ConstantForce(Math::Point2D(1, 1), 45.0f, 2.0f, 1.0f)), index);
    world.SetAccuracy(40);
    // Three frames are stepped before saving, so the saved world is one that has already been run,
    // not just freshly built.
    for (int frame = 0; frame < 3; ++frame) {
        world.Update(1.0f / 60.0f);
        world.PostCollisionUpdate(1.0f / 60.0f);
    }
}

void PhysicsSeeds()
{
    // An engine with nothing added, saved with leading byte 0 so the harness only loads it.
    Physics2D::PhysicsEngine empty;
    Core::MemoryFile emptyFile;
    empty.Save(&emptyFile);
    Write("physics_world", "empty-world", Prefixed(0, emptyFile));

    Core::Pointer<Physics2D::PhysicsEngine> world(new Physics2D::PhysicsEngine());
    BuildWorld(*world);
    Core::MemoryFile worldFile;
    world->Save(&worldFile);
    // Both seeds hold the same saved bytes and differ only in the leading byte: 1 steps frames
    // after loading, 0 does not.
    Write("physics_world", "world-run-frames", Prefixed(1, worldFile));
    Write("physics_world", "world", Prefixed(0, worldFile));

    Core::MemoryFile asObject;
    // WriteObject output goes to the object_graph target with no leading byte, unlike the Save
    // output above.
    asObject.WriteObject(world.Get());
    Write("object_graph", "physics-world", Contents(asObject));

    Core::MemoryFile body;
    // Body 3 is the one carrying both constant forces.
    body.WriteObject(world->GetRigidBody(3).Get());
    Write("object_graph", "rigid-body-with-forces", Contents(body));

    // Writes one object_graph seed per joint.
    for (const Core::Pointer<Physics2D::Joint>& joint : world->GetJoints()) {
        Core::MemoryFile file;
        file.WriteObject(joint.Get());
        std::string name = joint->GetClassName();
        // Replaces everything up to and including the first "::" with "joint-"; a name of the form
        // A::B becomes "joint-B". With no "::", find gives npos and npos + 2 wraps to 1, so only
        // the first character is replaced.
        name.replace(0, name.find("::") + 2, "joint-");
        Write("object_graph", name, Contents(file));
    }
}

// ---- scene nodes ----

Core::Pointer<Engine::Group> BuildScene()
{
    // The root holds a transformation group with a plain node named "loop", which is the name the
    // scene harness searches for, so FindByName has a match two levels down.
    Core::Pointer<Engine::Group> root(new Engine::Group());
    root->SetName("root");
    Core::Pointer<Engine::TransformationGroup> moved(new Engine::TransformationGroup());
    moved->SetName("moved");
    root->AddChild(moved);
    Core::Pointer<Engine::Node> leaf(new Engine::Node());
    leaf->SetName("loop");
    moved->AddChild(leaf);

    std::vector<Engine::SpriteFrame> frames = {{0, 0, 0.1f}, {1, 0, 0.1f}, {2, 1, 0.2f}};
    // The animation gets a null texture pointer, so the saved sprite carries an animation without
    // a texture.
    Core::Pointer<Engine::SpriteAnimation> walk(
        new Engine::SpriteAnimation(Core::Pointer<Renderer::ITexture>(), 16, 16, frames));
    walk->SetName("walk");
    Core::Pointer<Engine::Sprite> sprite(new Engine::Sprite({walk}));
    sprite->SetName("sprite");
    sprite->SetLoop(true);
    root->AddChild(sprite);

    // The text has a line break, so the saved text spans two lines.
    Core::Pointer<Engine::Text> text(new Engine::Text("Score: 100\nLevel 1", true));
    text->SetName("text");
    root->AddChild(text);
    return root;
}

void SceneSeeds()
{
    Core::Pointer<Engine::Group> scene = BuildScene();
    // One update runs before saving, so the seed holds a scene that has run a frame.
    scene->Update(1.0f / 60.0f);
    Core::MemoryFile file;
    file.WriteObject(scene.Get());
    // The same bytes serve both targets; neither takes a leading byte.
    Write("scene_node", "scene", Contents(file));
    Write("object_graph", "scene", Contents(file));
    // Leaves on their own, without a parent.
    Core::Pointer<Engine::Group> other = BuildScene();
    // The child list is copied into a local vector, so RemoveChild can change the group's own list
    // while the loop walks the copy.
    const std::vector<Core::Pointer<Engine::Node>> leaves = other->GetChildren();
    for (const Core::Pointer<Engine::Node>& leaf : leaves) {
        // Each child is detached before it is written, so it is saved without a parent.
        other->RemoveChild(leaf);
        Core::MemoryFile one;
        one.WriteObject(leaf.Get());
        // The root's direct children are moved, sprite and text, giving node-moved, node-sprite
        // and node-text; "loop" stays inside node-moved.
        Write("scene_node", "node-" + std::string(leaf->GetName().c_str()), Contents(one));
    }
}

// ---- collision ----

const char* const kTileMapText =
    "C: 4\nR: 3\nSize:32\nNumberTiles:2\n\n"
    "Tile 0\nNFr: 2\nDurations: 0.5 0.25\nImageIndex:  0 1\nIds:1 2\n\n"
    "Tile 1\nNFr: 1\nDurations: 1\nImageIndex:  2\nIds:5\n\n"
    "UsedCells:  4\n(0,0,0)\n(1,0,1)\n(3,2,0)\n(2,1,1)\n";

// One actor with one animation holding one frame that has a bounding rectangle, a segment, a
// circle and a hot spot. The caller owns the raw pointer; CollisionSeeds frees it only after every
// layer that used it has gone.
Collision2D::CollisionActor* BuildActor()
{
    using namespace Collision2D;
    CollisionActor* actor = new CollisionActor();
    CollisionAnimation* animation = new CollisionAnimation();
    actor->AddCollisionAnimation(animation);
    CollisionFrame* frame = new CollisionFrame();
    frame->SetBoundingRectangle(QuillRect(10, -10, 10, -10), true);
    frame->AddLineSegment(Math::Point2D(-5, 0), Math::Point2D(5, 0), 1, true);
    frame->AddCircle(Math::Point2D(0, 3), 4.0f, 2, true);
    frame->AddHotSpot(Math::Point2D(0, -8), true);
    animation->AddCollisionFrame(frame);
    return actor;
}

Collision2D::DynamicObject* Mover(Collision2D::CollisionActor* actor, float x0, float x1)
{
    // Each mover goes from x0 to x1 along y = 0, so the layer update sees motion. For example,
    // Mover(actor, 12, 8) moves 4 units to the left, toward Mover(actor, 0, 6).
    Collision2D::DynamicObject* o = new Collision2D::DynamicObject();
    o->AddCollisionData(actor, 0, 0);
    o->SetCollisionType(1);
    o->SetOldPosition(Math::Point2D(x0, 0));
    o->SetPosition(Math::Point2D(x1, 0));
    return o;
}

// A layer with moving objects, static shapes and a tile map, after a pass.
void FillLayer(Collision2D::CollisionLayer& layer, Collision2D::CollisionActor* actor,
               const std::string& mapPath)
{
    using namespace Collision2D;
    layer.SetGrid(Math::Point2D(-100, -100), 800, 600, 6, 8, 100);
    StaticCollisionCircle* circle = new StaticCollisionCircle();
    circle->SetCircle(new Math::Circle2D(Math::Point2D(50, 50), 20.0f));
    layer.AddObject(circle, Math::Point2D(0, 0));
    StaticCollisionLineSegment* segment = new StaticCollisionLineSegment();
    segment->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 10), Math::Point2D(300, 10)));
    layer.AddObject(segment, Math::Point2D(0, 0));
    // The tile map is read from a file path, so the map text has to be on disk first;
    // CollisionSeeds writes map.txt before it calls FillLayer.
    TileMap* map = new TileMap();
    if (!map->ReadInformation(mapPath))
        Fail("the tile map seed does not read");
    layer.AddObject(map, Math::Point2D(200, 200));
    layer.AddObject(Mover(actor, 0, 6), Math::Point2D(0, 0));
    layer.AddObject(Mover(actor, 12, 8), Math::Point2D(0, 0));
    layer.AddObject(Mover(actor, 40, 48), Math::Point2D(0, 0));
    // Removes one dynamic object by id before the update, so the saved layer holds a layer that
    // has lost an object.
    layer.RemoveDynamicObject(3);
    // One update runs, so the saved layer carries the results of a collision pass.
    layer.Update(1.0f / 60.0f);
}

void CollisionSeeds()
{
    using namespace Collision2D;
    // Folder also creates tilemap_text, and the map written on the next line is the file FillLayer
    // reads back.
    const std::string mapPath = Folder("tilemap_text") + "/map.txt";
    Write("tilemap_text", "map.txt", Bytes(kTileMapText, kTileMapText + std::strlen(kTileMapText)));
    // The smallest map: one cell, no tiles and no used cells.
    const char* emptyMap = "C: 1\nR: 1\nSize:8\nNumberTiles:0\n\nUsedCells:  0\n";
    Write("tilemap_text", "empty.txt", Bytes(emptyMap, emptyMap + std::strlen(emptyMap)));

    // One actor is shared by every mover in both blocks below. It is deleted only after both
    // blocks end and their layer and engine are gone.
    CollisionActor* actor = BuildActor();
    {
        CollisionLayer layer;
        FillLayer(layer, actor, mapPath);
        Core::MemoryFile file;
        layer.Write(file);
        // The same layer bytes appear under two leading bytes; as with the physics seeds, only
        // that byte differs.
        Write("collision_layer", "layer-pass", Prefixed(1, file));
        Write("collision_layer", "layer", Prefixed(0, file));

        Core::MemoryFile grid;
        layer.GetGrid().Write(grid);
        // Each collision_parts seed starts with a part selector from 0 to 7: grid, tile map,
        // results, frame, actor, static circle, static segment and dynamic object, in that order.
        Write("collision_parts", "grid", Prefixed(0, grid));
        Core::MemoryFile map;
        layer.GetTileMap(1)->Write(map);
        Write("collision_parts", "tile-map", Prefixed(1, map));
        DynamicObjectBase* mover = layer.GetDynamicObject(1);
        Core::MemoryFile results;
        // These are the results left on the mover by the update in FillLayer.
        mover->results.Write(results);
        Write("collision_parts", "results", Prefixed(2, results));
        Core::MemoryFile frame;
        actor->GetFrame(0, 0)->Write(frame);
        Write("collision_parts", "frame", Prefixed(3, frame));
        Core::MemoryFile actorFile;
        actor->Write(actorFile);
        Write("collision_parts", "actor", Prefixed(4, actorFile));
        Core::MemoryFile circle;
        layer.GetStaticCircle(1)->Write(circle);
        Write("collision_parts", "static-circle", Prefixed(5, circle));
        Core::MemoryFile segment;
        layer.GetStaticLineSegment(1)->Write(segment);
        Write("collision_parts", "static-segment", Prefixed(6, segment));
        Core::MemoryFile object;
        mover->Write(object);
        Write("collision_parts", "dynamic-object", Prefixed(7, object));
    }
    {
        // Two layers: layer 1 gets its own grid and one extra mover, and layer 0 is filled like
        // the standalone layer above.
        CollisionEngine engine;
        engine.AddLayer();
        engine.AddLayer();
        engine.SetLayerGrid(1, Math::Point2D(0, 0), 1000, 500, 50);
        FillLayer(*engine.GetLayer(0), actor, mapPath);
        engine.AddObject(Mover(actor, 100, 90), 1, Math::Point2D(0, 0));
        // This update is a second pass for layer 0, which already had one inside FillLayer, and
        // the first for layer 1.
        engine.Update(1.0f / 60.0f);
        Core::MemoryFile file;
        engine.Write(file);
        Write("collision_engine", "engine-pass", Prefixed(1, file));
        Write("collision_engine", "engine", Prefixed(0, file));
    }
    // Frees what the actor holds, then the actor itself; no layer that refers to it is left.
    actor->DeleteContents();
    delete actor;
}

// ---- pictures, fonts, sounds ----

void Put16(Bytes& out, unsigned v)
{
    // Little-endian order: Put16(out, 0x1234) appends 0x34 then 0x12.
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(Bytes& out, unsigned v)
{
    // Low half first, so 0x12345678 appends 78 56 34 12.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 24-bit bottom-up BMP of a decoded picture.
Bytes Bmp(const Renderer::DecodedImage& image)
{
    // Rows are padded to a multiple of 4 bytes: width 8 gives 24 bytes, and width 5 gives 15,
    // which rounds up to 16.
    const unsigned rowBytes = (unsigned(image.width) * 3 + 3) & ~3u;
    const unsigned pixelBytes = rowBytes * unsigned(image.height);
    Bytes out = {'B', 'M'};
    // The file size is the 54-byte header (a 14-byte file header plus a 40-byte info header) plus
    // the pixel bytes. An 8 by 8 picture has 192 pixel bytes, for 246 in all.
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, unsigned(image.width));
    // A positive height means the rows are stored bottom-up, which is why the loop below starts at
    // the last row.
    Put32(out, unsigned(image.height));
    Put16(out, 1);
    Put16(out, 24);
    // Of the six remaining info fields, only the second, the image size, is set; compression,
    // resolution and colour counts stay zero.
    for (int i = 0; i < 6; ++i)
        Put32(out, i == 1 ? pixelBytes : 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            // Source pixels are 4 bytes each, in top-down row order; blue, green and red are
            // written and alpha is dropped.
            const unsigned char* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            out.insert(out.end(), {p[2], p[1], p[0]});
        }
        // Pads the row with zero bytes up to rowBytes.
        out.resize(start + rowBytes, 0);
    }
    return out;
}

void PictureSeeds()
{
    const char* pictures[] = {"Animations/ZAP.png", "Animations/ENEMYHPBAR.png",
                              "ParticleSystems/Particle_Texture.png"};
    for (const char* picture : pictures) {
        // Takes the part after the last '/', so "Animations/ZAP.png" gives "ZAP.png"; every entry
        // in the list contains a '/'.
        const std::string name = std::strrchr(picture, '/') + 1;
        CopyResource("image_decode", picture, name);
        CopyResource("icon_decode", picture, name);
    }
    CopyResource("icon_decode", "GameIcon/GameIcon.ico", "GameIcon.ico");

    Renderer::DecodedImage image;
    const Bytes png = ReadFile(Resource("Animations/ZAP.png"));
    // ZAP.png is decoded to get real pixels for the small BMP and raw surface seeds.
    if (!Renderer::DecodeImage(png.data(), png.size(), image))
        Fail("a resource picture does not decode");
    Renderer::DecodedImage small;
    // Resampling to 8 by 8 keeps the seeds small: the BMP is 246 bytes.
    Renderer::ResampleImage(image, 8, 8, small);
    Write("image_decode", "small.bmp", Bmp(small));
    Write("icon_decode", "small.bmp", Bmp(small));

    // The raw surface form: format, width, height, pitch, then RGBA rows.
    Bytes raw;
    // A 16-byte header with format 0, then the width, the height and a pitch of width × 4 (32 for
    // 8 wide), followed by whatever small.pixels holds.
    Put32(raw, 0);
    Put32(raw, unsigned(small.width));
    Put32(raw, unsigned(small.height));
    Put32(raw, unsigned(small.width) * 4);
    raw.insert(raw.end(), small.pixels.begin(), small.pixels.end());
    Write("raw_surface", "small.raw", raw);
    // Only the 16-byte header, which declares a size but has no rows, so the reader meets a file
    // that ends where the pixels should start.
    Bytes header(raw.begin(), raw.begin() + 16);
    Write("raw_surface", "header-only.raw", header);

    CopyResource("font_metrics", "Fonts/DefaultFont/DefaultFont.fbf", "DefaultFont.fbf");
    CopyResource("font_metrics", "Fonts/STATUS_FONT/STATUS_FONT.fbf", "STATUS_FONT.fbf");
}

Bytes Wav(unsigned tag, unsigned channels, unsigned rate, unsigned bits, unsigned mask, unsigned frames)
{
    Bytes format;
    // Bytes per frame: 2 channels of 16 bits give 4, and mono at 24 bits gives 3.
    const unsigned blockAlign = channels * bits / 8;
    Put16(format, tag);
    Put16(format, channels);
    Put32(format, rate);
    // The byte rate is rate × blockAlign; stereo16 at 11025 Hz gives 44100.
    Put32(format, rate * blockAlign);
    Put16(format, blockAlign);
    Put16(format, bits);
    // 0xFFFE, the extensible WAVE format, adds a 22-byte extension: 2 bytes of valid bits, a
    // 4-byte channel mask and a 16-byte sub-format.
    if (tag == 0xFFFE) {
        Put16(format, 22);
        Put16(format, bits);
        Put32(format, mask);
        // The PCM sub-format.
        const unsigned char pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        format.insert(format.end(), pcm, pcm + 16);
    }
    Bytes data;
    // The data is frames × blockAlign bytes of fixed, repeatable filler from (i × 37) ^ (i >> 3)
    // cut to a byte, not silence.
    for (unsigned i = 0; i < frames * blockAlign; ++i)
        data.push_back(static_cast<unsigned char>((i * 37u) ^ (i >> 3)));
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own field: "WAVE", the 8-byte fmt header and its
    // body, and the 8-byte data header and its body. mono8 gives 4 + 8 + 16 + 8 + 200 = 236.
    Put32(out, unsigned(4 + 8 + format.size() + 8 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, unsigned(format.size()));
    out.insert(out.end(), format.begin(), format.end());
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, unsigned(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void SoundSeeds()
{
    CopyResource("wav", "Sounds/mvectorarrowhitsound.wav", "resource.wav");
    CopyResource("wav_convert", "Sounds/mvectorarrowhitsound.wav", "resource.wav");
    struct Kind {
        const char* name;
        unsigned tag, channels, rate, bits, mask;
    } kinds[] = {
        {"mono8.wav", 1, 1, 8000, 8, 0},          {"stereo16.wav", 1, 2, 11025, 16, 0},
        {"mono24.wav", 1, 1, 8000, 24, 0},        {"stereo32.wav", 1, 2, 8000, 32, 0},
        {"ext-quad16.wav", 0xFFFE, 4, 8000, 16, 51}, {"ext-51-16.wav", 0xFFFE, 6, 8000, 16, 63},
    };
    for (const Kind& k : kinds) {
        // Every generated file holds 200 frames and goes to both WAV targets.
        const Bytes wav = Wav(k.tag, k.channels, k.rate, k.bits, k.mask, 200);
        Write("wav", k.name, wav);
        Write("wav_convert", k.name, wav);
    }
    // Ogg files as the engine's converter writes them.
    const char* oggSources[] = {"mono8.wav", "stereo16.wav", "ext-51-16.wav"};
    for (const char* source : oggSources) {
        // The converter reads the WAV seed just written. The output swaps the last three
        // characters, so mono8.wav becomes ogg/mono8.ogg.
        const std::string in = Folder("wav") + "/" + source;
        std::string out = Folder("ogg") + "/" + source;
        out.replace(out.size() - 3, 3, "ogg");
        if (!Sound::ConvertWavToOggFile(in.c_str(), out.c_str(), 0.1f))
            Fail("cannot convert " + in);
        // The converter writes the file itself, so the count is raised here instead of through
        // Write.
        ++g_written;
    }
}

// ---- input records ----

Bytes Record(unsigned char selector, const void* data, unsigned length)
{
    // The selector byte, then length bytes copied from data unchanged.
    Bytes out(1, selector);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + length);
    return out;
}

void InputSeeds()
{
    Fuzz::FixedKeyboard keys;
    Input::KeyboardImp keyboard(Input::KeyboardImp::LOCAL, &keys);
    // Three keys are held for the first poll and one is released before the second, so the state
    // and the change list cover held keys and a released one.
    keys.held[0x41] = keys.held[0x10] = keys.held[0x20] = 1;
    keyboard.Poll();
    keys.held[0x10] = 0;
    keyboard.Poll();
    void* data = nullptr;
    unsigned length = 0;
    keyboard.GetState(data, length);
    Write("input_records", "keyboard-state", Record(0, data, length));

    std::vector<unsigned char> indices;
    std::vector<Input::KeyRecord> records;
    keyboard.GetChangedKeys(indices, records);
    // Selector 2, a one-byte count, the key indices, then five bytes per record in field order.
    Bytes changed(1, 2);
    changed.push_back(static_cast<unsigned char>(indices.size()));
    changed.insert(changed.end(), indices.begin(), indices.end());
    for (const Input::KeyRecord& r : records)
        changed.insert(changed.end(), {r.pressed, r.triggered, r.latch, r.down, r.up});
    Write("input_records", "keyboard-changes", changed);

    Fuzz::FixedMouse cursor;
    Input::MouseImp mouse(Input::MouseImp::LOCAL, &cursor);
    // Button 0 is pressed before the poll, so the state and the change list show it down.
    cursor.buttons[0] = true;
    mouse.Poll();
    mouse.GetState(data, length);
    Write("input_records", "mouse-state", Record(1, data, length));

    Input::MouseMotionRecord motion;
    mouse.GetChangedButtons(motion, indices, records);
    Bytes buttons(1, 3);
    // The position goes in as two ints in the machine's own size and byte order, not through
    // Put32.
    const int position[2] = {motion.x, motion.y};
    buttons.insert(buttons.end(), reinterpret_cast<const unsigned char*>(position),
                   reinterpret_cast<const unsigned char*>(position) + sizeof position);
    buttons.push_back(static_cast<unsigned char>(indices.size()));
    buttons.insert(buttons.end(), indices.begin(), indices.end());
    for (const Input::KeyRecord& r : records)
        buttons.insert(buttons.end(), {r.pressed, r.triggered, r.latch, r.down, r.up});
    Write("input_records", "mouse-changes", buttons);
}

// ---- network ----

// A message frame: {type, total length} then the payload.
Bytes Frame(unsigned type, const std::string& payload)
{
    // The length counts the 8-byte header: Frame(12, "") declares 8, and a 40-byte payload
    // declares 48.
    Bytes out;
    Put32(out, type);
    Put32(out, static_cast<unsigned>(payload.size() + 8));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

void NetworkSeeds()
{
    // The first byte chooses the largest message and the size of each read.
    Bytes stream(1, 6);
    // The first payload has its length given, so it keeps its zero bytes (4 bytes). "player\0"
    // becomes a std::string that stops at the first zero, so its payload is 6 bytes and the frame
    // declares 14.
    for (const Bytes& f : {Frame(2, std::string("\x01\0\0\0", 4)), Frame(3, "player\0"), Frame(12, ""),
                           Frame(9, std::string(40, 's'))})
        stream.insert(stream.end(), f.begin(), f.end());
    Write("stream_frames", "join-reply-and-records", stream);
    // A leading 1 followed by one frame that declares 108 bytes.
    Bytes small(1, 1);
    const Bytes big = Frame(13, std::string(100, 'x'));
    small.insert(small.end(), big.begin(), big.end());
    Write("stream_frames", "over-the-limit", small);
    // The declared length of 4 is smaller than the 8-byte header itself, and no payload follows.
    Bytes bad(1, 0);
    Put32(bad, 1);
    Put32(bad, 4);
    Write("stream_frames", "length-below-header", bad);
}

void NetworkLayerSeeds()
{
    using namespace Quillworks;
    // One message: its type as a single byte, then the encoded payload.
    const auto message = [](int type, const std::vector<std::uint8_t>& payload) {
        Bytes out(1, static_cast<unsigned char>(type));
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    };
    std::vector<std::uint8_t> b;
    NetAdvertisementRecord ad;
    ad.address.bytes[0] = 2;
    ad.address.bytes[4] = 127;
    ad.address.bytes[7] = 1;
    ad.maxPlayers = 4;
    ad.players = 1;
    ad.sessionName = "arena";
    ad.networkId = "KELMIR";
    NetworkProtocol::EncodeAdvertisement(ad, b);
    Write("network_message", "advertisement", message(kNetAdvertisement, b));
    NetPlayerRecord player;
    player.id = 2;
    player.address = ad.address;
    player.name = "Ana";
    NetworkProtocol::EncodeJoinRequest("pw", player, b);
    Write("network_message", "join-request", message(kNetJoinRequest, b));
    NetworkProtocol::EncodePlayerRecord(player, b);
    Write("network_message", "player-joined", message(kNetPlayerJoined, b));
    NetworkProtocol::EncodeCreateGroup(2, 5, "team", {2, 3}, b);
    Write("network_message", "create-group", message(kNetCreateGroup, b));
    NetworkProtocol::EncodeIdPair(2, 7, b);
    Write("network_message", "destroy-object", message(kNetDestroyObject, b));
    NetworkProtocol::EncodeText(2, 1, "hello", b);
    Write("network_message", "text", message(kNetText, b));
    NetworkProtocol::EncodeData(2, 1, 3, 4, "abcd", b);
    Write("network_message", "data", message(kNetData, b));
    // The 12 bytes are passed as they are, with their size.
    const unsigned char keys[12] = {1, 1, 0, 1, 0, 0, 0, 0, 65, 0, 0, 0};
    NetworkProtocol::EncodeInputState(2, keys, sizeof keys, b);
    Write("network_message", "keys", message(kNetKeyboardState, b));
    {
        Core::Pointer<GameObject> object(new GameObject());
        object->SetName("crate");
        object->SetNetworkIdentity(new NetObjectID(1, 3));
        NetworkFile create;
        // The create message starts with 0 and the object's name, then the object's own network
        // save, then the object itself.
        create << 0u << Core::String("crate");
        object->NetworkSave(&create);
        create.WriteNetworkObject(object.Get());
        // Copies only the bytes written so far.
        const std::vector<std::uint8_t> c(create.GetWrittenBytes(), create.GetWrittenBytes() + create.GetWrittenSize());
        Write("network_message", "create-object", message(kNetCreateObject, c));
        NetworkFile sync;
        // The sync message starts with three values; the last two match the NetObjectID(1, 3) set
        // above.
        sync << 1u << 1u << 3u;
        object->NetworkSyncSend(&sync);
        const std::vector<std::uint8_t> s(sync.GetWrittenBytes(), sync.GetWrittenBytes() + sync.GetWrittenSize());
        Write("network_message", "sync", message(kNetObjectSync, s));
    }
}

// ---- framework and game ----

void GameSeeds()
{
    const char* paths[] = {"MenuDozeroClass_eye1", "MenuDozeroClass_smile"};
    for (const char* path : paths) {
        CopyResource("curve", std::string("Paths/") + path, path);
        Core::Pointer<Quillworks::CompositeBezierCurve> curve(
            new Quillworks::CompositeBezierCurve(Resource(std::string("Paths/") + path).c_str()));
        // An empty curve means the resource did not load, and the run stops.
        if (curve->IsEmpty())
            Fail(std::string("the curve ") + path + " does not read");
        Core::MemoryFile file;
        file.WriteObject(curve.Get());
        Write("object_graph", std::string("curve-") + path, Contents(file));
    }

    CopyResource("static_collision_text", "Layers Collisions/level1_layer1.txt", "level1_layer1.txt");
    // The current layout has six values per segment and five per circle; the older one below has
    // five and four.
    const char* layerText = "Segments\n2\n0,0,100,0,1,7\n100,0,100,50,2,8\nCircles\n1\n50,25,10,1,9\n";
    Write("static_collision_text", "layer.txt", Bytes(layerText, layerText + std::strlen(layerText)));
    const char* olderText = "Segments\n1\n0,0,100,0,1\nCircles\n1\n50,25,10,3\n";
    Write("static_collision_text", "older-layout.txt", Bytes(olderText, olderText + std::strlen(olderText)));

    // A recording of three updates keeps two.
    std::vector<Quillworks::ReplayFrame> frames(3);
    // Frame 2 keeps its defaults, so neither device is present in it.
    frames[0].keyboardPresent = true;
    frames[0].keyCodes = {0x41, 0x20};
    frames[0].keyRecords = {{1, 1, 1, 1, 0}, {1, 0, 1, 0, 0}};
    frames[0].dt = 1.0f / 60.0f;
    frames[1].mousePresent = true;
    frames[1].buttons = {0};
    frames[1].buttonRecords = {{0, 0, 0, 0, 1}};
    frames[1].motion.x = 320;
    frames[1].motion.y = 200;
    frames[1].dt = 1.0f / 30.0f;
    Core::MemoryFile replay;
    Quillworks::ReplayFrame::WriteFrames(&replay, frames);
    Write("replay_frames", "replay", Contents(replay));

    GameRecord record;
    // A default record formatted as it is, for a new game.
    const std::string fresh = SaveFile::Format(record);
    Write("save_file", "new-game.sav", Bytes(fresh.begin(), fresh.end()));
    // Several fields are changed, so progress.sav differs from new-game.sav in mode, difficulty,
    // characters, kills and checkpoint.
    record.twoPlayers = true;
    record.difficulty = 3;
    record.SetCharacter(1, GameRecord::CharacterArt);
    record.SetExperience(0, GameRecord::CharacterMath, 1234);
    record.RecordKill(GameRecord::KindName(2));
    record.checkpoint = 2;
    const std::string text = SaveFile::Format(record);
    Write("save_file", "progress.sav", Bytes(text.begin(), text.end()));
}

// ---- GUI ----

void GuiSeeds()
{
    // Each skin lives at Skins/<skin>/<skin>.gui and is copied as <skin>.gui.
    for (const char* skin : {"DefaultButtonSkin", "DefaultRadioButtonSkin", "DefaultFormSkin", "newgamebutton0"})
        CopyResource("gui_skin", std::string("Skins/") + skin + "/" + skin + ".gui", std::string(skin) + ".gui");

    // A form under the fuzz target's mouse with a button and a radio group,
    // a second form brought to front, and a modal one.
    GUI::HUD hud;
    Core::Pointer<GUI::Form> form(new GUI::Form());
    form->SetPosition(Math::Point2D(50.0f, 300.0f));
    form->SetControlSize(250.0f, 150.0f);
    form->SetText("Options");
    Core::Pointer<GUI::Button> button(new GUI::Button());
    button->SetPosition(Math::Point2D(40.0f, 60.0f));
    button->SetControlSize(100.0f, 40.0f);
    button->SetText("OK");
    form->AddControl(Core::Pointer<GUI::Control>(button.Get()));
    for (int i = 0; i < 3; ++i) {
        Core::Pointer<GUI::RadioButton> radio(new GUI::RadioButton());
        radio->SetPosition(Math::Point2D(10.0f + 20.0f * float(i), 10.0f));
        form->AddControl(Core::Pointer<GUI::Control>(radio.Get()));
    }
    hud.AddForm(Core::Pointer<GUI::Control>(form.Get()));
    // One update runs before the first save.
    hud.Update(1.0f / 60.0f);
    Core::MemoryFile one;
    hud.Save(&one);
    Write("gui_hud", "form", Contents(one));

    Core::Pointer<GUI::Form> other(new GUI::Form());
    other->SetControlSize(120.0f, 80.0f);
    // The second form is added after the first save, then made modal and updated, and the first
    // form is closed, so the second seed holds two forms, one of them modal and one closing.
    hud.AddForm(Core::Pointer<GUI::Control>(other.Get()));
    other->SetModal(true);
    hud.Update(1.0f / 60.0f);
    form->Close();
    Core::MemoryFile two;
    hud.Save(&two);
    Write("gui_hud", "modal-and-closing", Contents(two));
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is required. A usage error exits with 2, which keeps it apart from the
    // 1 that Fail returns.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <output folder>\n");
        return 2;
    }
    g_root = argv[1];
    // Called once, before any seed group runs.
    Sound::EnableVorbisReading();
    // The groups run in a fixed order. SoundSeeds converts WAV seeds it wrote itself, and
    // CollisionSeeds reads back the map it wrote, so each group depends only on its own files.
    PhysicsSeeds();
    SceneSeeds();
    CollisionSeeds();
    PictureSeeds();
    SoundSeeds();
    InputSeeds();
    NetworkSeeds();
    NetworkLayerSeeds();
    GameSeeds();
    GuiSeeds();
    std::printf("%d seeds written to %s\n", g_written, g_root.c_str());
    return 0;
}
