/*
 * Exercises a layer's collision side inside a running test game. It reads static segments and
 * circles from text files into the layer's collision layer, stores grid settings, and builds Line
 * and Circle display objects for the static shapes and for the partition grid. Each test starts
 * the game with one layer through the fixture, changes that layer, then calls Frame before
 * counting display objects by type. Fixture writes the text to read back. The last test checks the
 * Line and Circle objects' own drawing, cloning and saving.
 */
#include "Framework_TestGame.h"
#include "framework/Framework_TestFiles.h"

#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Circle.h"
#include "framework/Quillworks_Line.h"

#include <cmath>

using namespace FrameworkTest;
using Quillworks::Layer;

namespace {

class LayerCollision : public GameFixture {
protected:
    // Starts the game and runs its first frame before taking layer 0 from the current level, so
    // the layer returned is the one the builder added.
    Layer* StartWithOneLayer()
    {
        factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); };
        StartGame();
        FirstFrame();
        return LayerAt(0);
    }

    // Walks the layer's by-id map and keeps each object that dynamic_casts to T; objects of other
    // classes are skipped, so an empty vector means none of that type.
    template <class T>
    static std::vector<T*> ObjectsOf(const Layer* layer)
    {
        std::vector<T*> out;
        for (const auto& entry : layer->GetObjectsById())
            if (T* typed = dynamic_cast<T*>(entry.second.Get()))
                out.push_back(typed);
        return out;
    }
};

// Writes the text as bytes to a temporary file named layer.txt and returns its path for readers
// that take a file name.
std::string Fixture(const std::string& text)
{
    return FrameworkTest::TempFile("layer.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace

TEST_F(LayerCollision, StaticShapesComeFromTheFileInFileOrder)
{
    Layer* layer = StartWithOneLayer();
    // The file lists two segments and one circle, yet the expected counts are 3 and 2; the file's
    // shapes are read back at segment indices 1 and 2 and circle index 1.
    layer->ReadInformation_StaticCollision(
        Fixture("Segments\n2\n0,0,100,0,2,5\n0,0,0,100,257,6\nCircles 1\n50,50,10,2.9,9\n").c_str());
    Collision2D::CollisionLayer* collision = layer->GetCollisionLayer();
    ASSERT_NE(nullptr, collision);
    ASSERT_EQ(3, collision->GetStaticLineSegmentCount());
    ASSERT_EQ(2, collision->GetStaticCircleCount());
    const Collision2D::StaticCollisionLineSegment* first = collision->GetStaticLineSegment(1);
    EXPECT_EQ(Math::Point2D(100, 0), first->GetLineSegment()->B);
    EXPECT_EQ(2, first->GetZCollision());
    EXPECT_EQ(5, first->GetUserId());
    const Collision2D::StaticCollisionLineSegment* second = collision->GetStaticLineSegment(2);
    // The z of 257 written for this segment is expected back as 1.
    EXPECT_EQ(1, second->GetZCollision());
    EXPECT_EQ(6, second->GetUserId());
    const Collision2D::StaticCollisionCircle* circle = collision->GetStaticCircle(1);
    EXPECT_EQ(Math::Point2D(50, 50), circle->GetCircle()->center);
    EXPECT_EQ(10.0f, circle->GetCircle()->radius);
    // The 2.9 in the file is expected back as z 2.
    EXPECT_EQ(2, circle->GetZCollision());
    EXPECT_EQ(9, circle->GetUserId());

    // A missing or damaged file adds nothing past what it could read.
    layer->ReadInformation_StaticCollision("/nonexistent/level0_layer0.txt");
    // Five segments are announced but only the first record is complete, so one segment is added
    // and the partial 3,3 adds nothing, taking the count from 3 to 4.
    layer->ReadInformation_StaticCollision(Fixture("Segments 5 1,1,2,2,0,1 3,3").c_str());
    EXPECT_EQ(4, collision->GetStaticLineSegmentCount());
    EXPECT_EQ(2, collision->GetStaticCircleCount());

    // The older layout moves the shapes, hands them back and has no user ids.
    std::vector<Math::LineSegment2D> segments;
    std::vector<Math::Circle2D> circles;
    // The offsets 10 and 20 are added to every point: segment end (1,1) becomes (11,21) and circle
    // centre (5,5) becomes (15,25). In this layout segments have five fields and circles four, the
    // last being z.
    layer->ReadCollisionData(segments, circles, 10, 20, Fixture("S 1 0,0,1,1,3 C 1 5,5,2,4").c_str());
    ASSERT_EQ(1u, segments.size());
    EXPECT_EQ(Math::Point2D(11, 21), segments[0].B);
    ASSERT_EQ(1u, circles.size());
    EXPECT_EQ(Math::Point2D(15, 25), circles[0].center);
    // The circle also lands in the collision layer at index 2, with user id 0 and z 4 from the
    // file.
    EXPECT_EQ(0, collision->GetStaticCircle(2)->GetUserId());
    EXPECT_EQ(4, collision->GetStaticCircle(2)->GetZCollision());
}

TEST_F(LayerCollision, GridValuesAreKeptAsGiven)
{
    Layer* layer = StartWithOneLayer();
    // A negative origin x is kept as given, and the collision engine must then hold a grid for the
    // layer's collision id.
    layer->SetCollisionProperties(Math::Point2D(-10, 5), 1024, 768, 20);
    EXPECT_EQ(Math::Vector2D(-10, 5), layer->GetGridOrigin());
    EXPECT_EQ(1024, layer->GetGridWidth());
    EXPECT_EQ(768, layer->GetGridHeight());
    EXPECT_EQ(20, layer->GetCellSize());
    const Collision2D::CollisionGrid* grid = game->GetCollisionEngine()->GetLayerGrid(layer->GetCollisionId());
    ASSERT_NE(nullptr, grid);
}

// Showing again adds objects only for shapes added since; hiding destroys
// every display object.
TEST_F(LayerCollision, CollisionDataDisplayFollowsTheStaticShapes)
{
    Layer* layer = StartWithOneLayer();
    layer->AddCollisionCircle(Math::Point2D(30, 40), 5, 0, 1);
    layer->AddCollisionLineSegment(Math::Point2D(0, 0), Math::Point2D(10, 0), 0, 2);
    // The colour is set before showing, so the new display objects take it; the line's green
    // channel confirms it.
    layer->SetCollisionDataColor(Math::Color(0, 1, 0, 1));
    layer->SetVisibleCollisionData(true);
    Frame();
    // Display objects are counted only after a Frame, once the layer has adopted them.
    std::vector<Quillworks::Circle*> circles = ObjectsOf<Quillworks::Circle>(layer);
    std::vector<Quillworks::Line*> lines = ObjectsOf<Quillworks::Line>(layer);
    ASSERT_EQ(1u, circles.size());
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(Math::Point2D(30, 40), circles[0]->GetPosition());
    EXPECT_EQ(5.0f, circles[0]->GetRadius());
    EXPECT_EQ(Math::Point2D(10, 0), lines[0]->GetEndPoint());
    EXPECT_EQ(1.0f, lines[0]->GetModulationColor().g);

    // After one more shape, showing again adds a Circle only for the new shape and leaves one
    // Line, so shapes already shown are not duplicated.
    layer->AddCollisionCircle(Math::Point2D(1, 1), 2, 0, 3);
    layer->SetVisibleCollisionData(true);
    Frame();
    EXPECT_EQ(2u, ObjectsOf<Quillworks::Circle>(layer).size());
    EXPECT_EQ(1u, ObjectsOf<Quillworks::Line>(layer).size());

    // Changing the colour while shown recolours the existing circles at once, with no Frame in
    // between.
    layer->SetCollisionDataColor(Math::Color(1, 0, 0, 1));
    for (Quillworks::Circle* c : ObjectsOf<Quillworks::Circle>(layer))
        EXPECT_EQ(1.0f, c->GetModulationColor().r);

    layer->SetVisibleCollisionData(false);
    EXPECT_FALSE(layer->GetVisibleCollisionData());
    Frame();
    // Zero objects means both display circles and the line were destroyed.
    EXPECT_EQ(0, layer->GetGameObjectsCount());
}

TEST_F(LayerCollision, PartitionDisplayDrawsTheGridOnceAndTogglesOff)
{
    Layer* layer = StartWithOneLayer();
    // Each case gives grid origin, size and cell, the expected counts of horizontal and vertical
    // lines, and the expected extent in x and y.
    struct Case {
        float x, y;
        int width, height, cell;
        std::size_t horizontal, vertical;
        float spanX, spanY;
    };
    // 1024 x 768 in cells of 100: 8 rows and 11 columns, so 9 and 12 lines.
    // A cell below the engine's minimum is drawn as given.
    const Case cases[] = {{0.7f, -0.5f, 1024, 768, 100, 9, 12, 1100, 800}, {0, 0, 100, 40, 20, 4, 7, 120, 60}};
    for (const Case& c : cases) {
        layer->SetCollisionProperties(Math::Point2D(c.x, c.y), c.width, c.height, c.cell);
        layer->SetLayerPartitionColor(Math::Color(0, 0, 1, 1));
        layer->SetVisibleLayerPartition(true);
        Frame();
        std::vector<Quillworks::Line*> lines = ObjectsOf<Quillworks::Line>(layer);
        ASSERT_EQ(c.horizontal + c.vertical, lines.size());
        std::size_t horizontal = 0;
        float maxX = -1e9f, maxY = -1e9f, minX = 1e9f, minY = 1e9f;
        for (Quillworks::Line* line : lines) {
            const Math::Point2D a = line->GetStartPoint();
            const Math::Point2D b = line->GetEndPoint();
            // A line whose endpoints share y is counted as horizontal; every other line is taken
            // as vertical.
            if (a.y == b.y)
                ++horizontal;
            minX = std::min({minX, a.x, b.x});
            maxX = std::max({maxX, a.x, b.x});
            minY = std::min({minY, a.y, b.y});
            maxY = std::max({maxY, a.y, b.y});
            EXPECT_EQ(1.0f, line->GetModulationColor().b);
        }
        EXPECT_EQ(c.horizontal, horizontal);
        // The grid starts at the origin truncated toward zero: 0.7 gives 0 and -0.5 gives 0.
        EXPECT_EQ(std::trunc(c.x), minX);
        EXPECT_EQ(std::trunc(c.y), minY);
        EXPECT_EQ(c.spanX, maxX - minX);
        EXPECT_EQ(c.spanY, maxY - minY);

        // Asking again while shown removes the grid; the flag stays set.
        layer->SetVisibleLayerPartition(true);
        EXPECT_TRUE(layer->GetVisibleLayerPartition());
        Frame();
        // An empty layer shows every grid line was removed, so the next case starts from nothing.
        EXPECT_EQ(0, layer->GetGameObjectsCount());
    }
}

TEST_F(LayerCollision, LinesAndCirclesDrawWithTheObjectsColourAndSaveTheirShape)
{
    Layer* layer = StartWithOneLayer();
    // Moving only the end point leaves the start where the constructor put it.
    Quillworks::Line* line = new Quillworks::Line(Math::Point2D(0, 0), Math::Point2D(10, 5));
    line->SetEndPoint(Math::Point2D(3, 4));
    EXPECT_EQ(Math::Point2D(3, 4), line->GetEndPoint());
    EXPECT_EQ(Math::Point2D(0, 0), line->GetStartPoint());
    line->SetOpacity(0.5f);
    line->SetModulationColor(Math::Color(1, 0, 0, 1));
    layer->AddGameObject(line);

    Quillworks::Circle* circle = new Quillworks::Circle(10);
    circle->SetRadius(20);
    EXPECT_EQ(20.0f, circle->GetRadius());
    // The shape node's first point sits at x equal to the radius, so SetRadius updates the node's
    // points at once.
    EXPECT_FLOAT_EQ(20.0f, circle->GetShapeNode()->GetPoints().front().x);
    layer->AddGameObject(circle);
    Frame();
    // Opacity and modulation colour are read from the shape node only after the line has been
    // added and a frame has run.
    EXPECT_EQ(0.5f, line->GetShapeNode()->GetOpacity());
    EXPECT_EQ(1.0f, line->GetShapeNode()->GetColor().r);
    EXPECT_EQ(0.0f, line->GetShapeNode()->GetColor().g);

    // The clone has its own shape node, so resizing it leaves the source's radius and points at
    // 20.
    Core::Pointer<Quillworks::Circle> clone(static_cast<Quillworks::Circle*>(circle->Clone()));
    EXPECT_EQ(20.0f, clone->GetRadius());
    clone->SetRadius(3);
    EXPECT_EQ(20.0f, circle->GetRadius());
    EXPECT_FLOAT_EQ(20.0f, circle->GetShapeNode()->GetPoints().front().x);
    EXPECT_NE(clone->GetShapeNode().Get(), circle->GetShapeNode().Get());

    Core::MemoryFile file;
    // Both objects go into one memory file and are read back in the same order; the loaded circle
    // must come with a shape node of its own.
    file.WriteObject(line);
    file.WriteObject(circle);
    Core::Pointer<Quillworks::Line> lineBack(file.ReadObjectAs<Quillworks::Line>());
    Core::Pointer<Quillworks::Circle> circleBack(file.ReadObjectAs<Quillworks::Circle>());
    ASSERT_FALSE(file.Failed());
    ASSERT_TRUE(lineBack);
    EXPECT_EQ(Math::Point2D(0, 0), lineBack->GetStartPoint());
    EXPECT_EQ(Math::Point2D(3, 4), lineBack->GetEndPoint());
    ASSERT_TRUE(circleBack);
    EXPECT_EQ(20.0f, circleBack->GetRadius());
    ASSERT_TRUE(circleBack->GetShapeNode());
}
