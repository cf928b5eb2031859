// The layer's static collision shapes, its grid and the debug displays that
// draw them.
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_Layer.h"

#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "framework/Quillworks_Circle.h"
#include "framework/Quillworks_Line.h"
#include "framework/Quillworks_StaticCollisionReader.h"

namespace Quillworks {

namespace {

// Calls Destroy on each display object and empties the list, so the next time the display is shown
// it is built afresh.
void DestroyAll(std::vector<GameObject*>& display)
{
    for (GameObject* object : display)
        object->Destroy();
    display.clear();
}

} // namespace

// Null when there is no engine; otherwise whatever the engine returns for this layer's id.
Collision2D::CollisionLayer* Layer::GetCollisionLayer() const
{
    Collision2D::CollisionEngine* engine = GetGameCollisionEngine();
    return engine ? engine->GetLayer(m_collisionLayerId) : nullptr;
}

void Layer::SetCollisionProperties(const Math::Point2D& origin, int width, int height, int cellSize)
{
    // The grid is stored on the layer even without an engine, so Save and the partition display
    // still see it.
    if (Collision2D::CollisionEngine* engine = GetGameCollisionEngine())
        engine->SetLayerGrid(m_collisionLayerId, origin, width, height, cellSize);
    m_gridOrigin = origin;
    m_gridWidth = width;
    m_gridHeight = height;
    m_cellSize = cellSize;
}

Collision2D::CollisionId Layer::AddCollisionLineSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z,
                                                        unsigned int userId)
{
    Collision2D::CollisionEngine* engine = GetGameCollisionEngine();
    if (!engine)
        return 0;
    Collision2D::StaticCollisionLineSegment* segment = new Collision2D::StaticCollisionLineSegment();
    segment->SetLineSegment(new Math::LineSegment2D(a, b));
    segment->SetZCollision(z);
    // The user id is stored as a signed 32-bit value, so values above the signed range wrap
    // around.
    segment->SetUserId(static_cast<int32_t>(userId));
    const Collision2D::CollisionId id = engine->AddObject(segment, m_collisionLayerId, Math::Point2D(0.0f, 0.0f));
    // Only a shape the engine refused is deleted here.
    if (id == 0)
        delete segment;
    return id;
}

Collision2D::CollisionId Layer::AddCollisionCircle(const Math::Point2D& centre, float radius, uint8_t z,
                                                   unsigned int userId)
{
    Collision2D::CollisionEngine* engine = GetGameCollisionEngine();
    if (!engine)
        return 0;
    Collision2D::StaticCollisionCircle* circle = new Collision2D::StaticCollisionCircle();
    circle->SetCircle(new Math::Circle2D(centre, radius));
    circle->SetZCollision(z);
    circle->SetUserId(static_cast<int32_t>(userId));
    const Collision2D::CollisionId id = engine->AddObject(circle, m_collisionLayerId, Math::Point2D(0.0f, 0.0f));
    if (id == 0)
        delete circle;
    return id;
}

void Layer::ReadInformation_StaticCollision(const Core::String& path)
{
    std::vector<StaticCollisionReader::Segment> segments;
    std::vector<StaticCollisionReader::Circle> circles;
    StaticCollisionReader::Read(path, segments, circles);
    // Segments are added before circles, each through the single-shape methods, so a shape the
    // engine refuses is dropped silently.
    for (const StaticCollisionReader::Segment& s : segments)
        AddCollisionLineSegment(s.start, s.end, s.z, s.userId);
    for (const StaticCollisionReader::Circle& c : circles)
        AddCollisionCircle(c.centre, c.radius, c.z, c.userId);
}

void Layer::ReadCollisionData(std::vector<Math::LineSegment2D>& segments, std::vector<Math::Circle2D>& circles,
                              float dx, float dy, const Core::String& path)
{
    std::vector<StaticCollisionReader::Segment> readSegments;
    std::vector<StaticCollisionReader::Circle> readCircles;
    // The reader applies the (dx, dy) shift. Both the caller's lists and the engine get the
    // shifted shapes, with user id 0.
    StaticCollisionReader::ReadWithoutIds(path, dx, dy, readSegments, readCircles);
    for (const StaticCollisionReader::Segment& s : readSegments) {
        segments.push_back(Math::LineSegment2D(s.start, s.end));
        AddCollisionLineSegment(s.start, s.end, s.z, 0);
    }
    for (const StaticCollisionReader::Circle& c : readCircles) {
        circles.push_back(Math::Circle2D(c.centre, c.radius));
        AddCollisionCircle(c.centre, c.radius, c.z, 0);
    }
}

void Layer::SetVisibleCollisionData(bool visible)
{
    // The flag is stored first, so it reads true even when no collision layer exists and nothing
    // is drawn.
    m_collisionDataVisible = visible;
    if (!visible) {
        DestroyAll(m_circleDisplay);
        DestroyAll(m_segmentDisplay);
        return;
    }
    Collision2D::CollisionLayer* layer = GetCollisionLayer();
    if (!layer)
        return;
    // Slot 0 is never used; shapes added since the display was last shown
    // get objects of their own.
    const int circles = layer->GetStaticCircleCount();
    // Display building starts one slot past the current display count: with 3 display circles and
    // 6 engine circles, slots 4 and 5 get new objects.
    for (int slot = static_cast<int>(m_circleDisplay.size()) + 1; slot < circles; ++slot) {
        Collision2D::StaticCollisionCircle* shape = layer->GetStaticCircle(slot);
        if (!shape || !shape->GetCircle())
            continue;
        Circle* display = new (__FILE__, __LINE__) Circle(shape->GetCircle()->radius);
        display->SetPosition(shape->GetCircle()->center);
        display->SetVisible(true);
        display->SetModulationColor(m_collisionDataColor);
        m_circleDisplay.push_back(display);
        // Each display object is added to this layer like any other object and is adopted at the
        // next Update.
        AddGameObject(display);
    }
    const int segments = layer->GetStaticLineSegmentCount();
    for (int slot = static_cast<int>(m_segmentDisplay.size()) + 1; slot < segments; ++slot) {
        Collision2D::StaticCollisionLineSegment* shape = layer->GetStaticLineSegment(slot);
        if (!shape || !shape->GetLineSegment())
            continue;
        Line* display = new (__FILE__, __LINE__) Line(shape->GetLineSegment()->A, shape->GetLineSegment()->B);
        display->SetVisible(true);
        display->SetModulationColor(m_collisionDataColor);
        m_segmentDisplay.push_back(display);
        AddGameObject(display);
    }
}

void Layer::SetCollisionDataColor(const Math::Color& color)
{
    // Existing displays are recoloured at once; displays built later take the stored colour.
    m_collisionDataColor = color;
    for (GameObject* object : m_circleDisplay)
        object->SetModulationColor(color);
    for (GameObject* object : m_segmentDisplay)
        object->SetModulationColor(color);
}

void Layer::SetVisibleLayerPartition(bool visible)
{
    m_partitionVisible = visible;
    // The grid is drawn once; asking again while it is shown takes it away.
    if (!visible || !m_partitionDisplay.empty() || m_cellSize <= 0) {
        DestroyAll(m_partitionDisplay);
        return;
    }
    // The origin is truncated to whole units, so grid lines fall on integer coordinates.
    const int x0 = static_cast<int>(m_gridOrigin.x);
    const int y0 = static_cast<int>(m_gridOrigin.y);
    // The grid gets one extra row and column: width 100 with cell 30 gives 100/30+1 = 4 columns,
    // so the loop below draws 5 vertical lines and the horizontal lines reach x0+120.
    const int rows = m_gridHeight / m_cellSize + 1;
    const int columns = m_gridWidth / m_cellSize + 1;
    auto add = [this](int xa, int ya, int xb, int yb) {
        Line* line = new (__FILE__, __LINE__) Line(Math::Point2D(static_cast<float>(xa), static_cast<float>(ya)),
                                                   Math::Point2D(static_cast<float>(xb), static_cast<float>(yb)));
        m_partitionDisplay.push_back(line);
        line->SetVisible(true);
        line->SetModulationColor(m_partitionColor);
        AddGameObject(line);
    };
    for (int i = 0; i <= rows; ++i)
        add(x0, y0 + i * m_cellSize, x0 + columns * m_cellSize, y0 + i * m_cellSize);
    for (int j = 0; j <= columns; ++j)
        add(x0 + j * m_cellSize, y0, x0 + j * m_cellSize, y0 + rows * m_cellSize);
}

void Layer::SetLayerPartitionColor(const Math::Color& color)
{
    m_partitionColor = color;
    // Recolours the grid lines that are already shown.
    for (GameObject* object : m_partitionDisplay)
        object->SetModulationColor(color);
}

} // namespace Quillworks
