// The tile-map tests of a dynamic object: by its bounding rectangle and by
// its hot spots, and the cell queries built on the same cell arithmetic.
#include <cmath>

#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_TileMap.h"

namespace Collision2D {

namespace {

// Gives the normal that pushes the object back out of the cell. Hitting on the right gives -x.
// Diagonal sides add both unit components without normalising, so their length is sqrt(2). Any
// other code gets a default-constructed vector.
Math::Vector2D NormalOfSide(int32_t side)
{
    switch (side) {
    case SIDE_RIGHT: return Math::Vector2D(-1.0f, 0.0f);
    case SIDE_LEFT: return Math::Vector2D(1.0f, 0.0f);
    case SIDE_TOP: return Math::Vector2D(0.0f, -1.0f);
    case SIDE_BOTTOM: return Math::Vector2D(0.0f, 1.0f);
    case SIDE_TOP_RIGHT: return Math::Vector2D(-1.0f, -1.0f);
    case SIDE_TOP_LEFT: return Math::Vector2D(1.0f, -1.0f);
    case SIDE_BOTTOM_RIGHT: return Math::Vector2D(-1.0f, 1.0f);
    case SIDE_BOTTOM_LEFT: return Math::Vector2D(1.0f, 1.0f);
    default: return Math::Vector2D();
    }
}

// Cells outside [0, n) are skipped anyway; clamping the walk keeps it short.
void ClampRange(int32_t& lo, int32_t& hi, int32_t n)
{
    // Only the bounds are pulled in. If the whole range lies outside the map, lo ends above hi and
    // the callers' loops run zero times. For example, lo=-3 and hi=-1 with n=10 become lo=0 and
    // hi=-1.
    if (lo < 0) lo = 0;
    if (hi > n - 1) hi = n - 1;
}

// Counts the hot spots that can be indexed in all three lists: the smallest of the frame's, the
// old and the current sizes. It is 0 when the object has no current collision frame.
size_t HotSpotCount(const DynamicObjectBase* object)
{
    const CollisionFrame* frame = object->currentCollisionFrame;
    if (!frame)
        return 0;
    size_t n = frame->hotSpots.size();
    if (object->oldHotSpots.size() < n) n = object->oldHotSpots.size();
    if (object->currentHotSpots.size() < n) n = object->currentHotSpots.size();
    return n;
}

} // namespace

// Returns the record at currentTMAP_CNumber. TestDynamicObject advances it with NextTMAP_C only
// after a hit, so after a miss the next test refills the same record.
TMAP_C& TileMap::CurrentRecord(DynamicObjectBase* object)
{
    CollisionResults& r = object->results;
    return r.tileMapResults[size_t(r.currentTMAP_CNumber)];
}

// The cells array is indexed only after GetCellUsed accepts the column and row. hit is set only
// when an entry is added and is never cleared here.
void TileMap::AddNewEntry(TMAP_C& record, int32_t column, int32_t row, int32_t side,
                          const Math::Point2D& at, const Math::Vector2D& normal, float zAngle,
                          int32_t hotSpotIndex, bool& hit)
{
    if (!GetCellUsed(column, row))
        return;
    TMAP_DATA e;
    e.id = cells[size_t(column)][size_t(row)].Id();
    e.cellX = column;
    e.cellY = row;
    e.collisionSide = side;
    e.hotSpotIndex = hotSpotIndex;
    e.position = at;
    e.normal = normal;
    e.zAngle = zAngle;
    record.AddNewEntry(e);
    hit = true;
}

// The object's flag chooses between the rectangle test and the hot-spot test. Only when some entry
// was added does the record get the layer's collision id and the results move on to a fresh
// record.
void TileMap::TestDynamicObject(DynamicObjectBase* object, uint8_t layerId)
{
    if (!object)
        return;
    const bool hit = object->boundingRectangleCheckingTileMap ? TestWithBoundingRectangle(object)
                                                              : TestWithHotSpots(object);
    if (hit) {
        CurrentRecord(object).id = CollisionIdIn(layerId);
        object->results.NextTMAP_C();
    }
}

bool TileMap::TestWithBoundingRectangle(DynamicObjectBase* object)
{
    TMAP_C& rec = CurrentRecord(object);
    // owner is stamped on the record before the dimension check, so even an early return leaves it
    // set.
    rec.owner = owner;
    bool hit = false;
    if (dimension <= 0)
        return false;

    const QuillRect& A = object->oldBoundingRectangle;
    const QuillRect& B = object->currentBoundingRectangle;
    const Math::Point2D& P = object->position;

    const int32_t aR = ColumnOf(A.right), aT = RowOf(A.top), aL = ColumnOf(A.left), aB = RowOf(A.bottom);
    const int32_t bL = ColumnOf(B.left), bR = ColumnOf(B.right), bT = RowOf(B.top), bB = RowOf(B.bottom);
    // oL to oB are each edge's offset from the object position plus the map position. With
    // dimension 32, c=3, B.right=100, P.x=90 and a map at 0, oR is 10 and the column walk logs
    // x=96-10=86. That is where the object stands when its right edge touches the boundary at 96.
    const float oL = B.left - (P.x + position.x);
    const float oR = B.right - (P.x + position.x);
    const float oT = B.top - (P.y + position.y);
    const float oB = B.bottom - (P.y + position.y);

    // h is 1 when the right edge entered a later column and 2 when the left edge entered an
    // earlier one. v is 3 when the top entered a higher row and 6 when the bottom entered a lower
    // one. Their sum d takes one of nine distinct values from 0 to 8, so kStaticSides[d] is always
    // in range. Right and up gives 1+3=4; left and down gives 2+6=8.
    const int32_t h = aR < bR ? 1 : (aL > bL ? 2 : 0);
    const int32_t v = aT < bT ? 3 : (aB > bB ? 6 : 0);
    const int32_t d = h + v;

    // Callers pass the bottom row as r0 and the top row as r1, so the walk has cells only when the
    // top's row is not below the bottom's. Each used cell keeps the object's y and gets the
    // touching x.
    auto column = [&](int32_t side, int32_t c, int32_t r0, int32_t r1) {
        ClampRange(r0, r1, numberOfRows);
        for (int32_t r = r0; r <= r1; ++r) {
            const float x = side == SIDE_RIGHT ? float(int64_t(c) * dimension) - oR
                                               : float((int64_t(c) + 1) * dimension) - oL;
            AddNewEntry(rec, c, r, side, Math::Point2D(x, P.y), NormalOfSide(side), 0.0f, 0, hit);
        }
    };
    auto row = [&](int32_t side, int32_t r, int32_t c0, int32_t c1) {
        ClampRange(c0, c1, numberOfColumns);
        for (int32_t c = c0; c <= c1; ++c) {
            const float y = side == SIDE_TOP ? float(int64_t(r) * dimension) - oT
                                             : float((int64_t(r) + 1) * dimension) - oB;
            AddNewEntry(rec, c, r, side, Math::Point2D(P.x, y), NormalOfSide(side), 0.0f, 0, hit);
        }
    };
    switch (d) {
    case 1: column(SIDE_RIGHT, bR, bB, bT); break;
    case 2: column(SIDE_LEFT, bL, bB, bT); break;
    case 3: row(SIDE_TOP, bT, bL, bR); break;
    case 6: row(SIDE_BOTTOM, bB, bL, bR); break;
    // On a diagonal move the entered column is walked over the old rectangle's rows, and the
    // entered row over its old columns. The cell at the new column and new row therefore lies in
    // neither walk.
    case 4: column(SIDE_RIGHT, bR, aB, aT); row(SIDE_TOP, bT, aL, aR); break;
    case 5: column(SIDE_LEFT, bL, aB, aT); row(SIDE_TOP, bT, aL, aR); break;
    case 7: column(SIDE_RIGHT, bR, aB, aT); row(SIDE_BOTTOM, bB, aL, aR); break;
    case 8: column(SIDE_LEFT, bL, aB, aT); row(SIDE_BOTTOM, bB, aL, aR); break;
    default: break;
    }

    // Each row d lists the side codes the move did not lead with; they get static entries over the
    // edge cells of the new rectangle. Row 1 (moving right) lists 3, 2 and 6 and leaves out 1, and
    // row 0 lists all four. A zero pads a row.
    static const int32_t kStaticSides[9][4] = {
        {6, 3, 2, 1}, {3, 2, 6, 0}, {3, 1, 6, 0}, {1, 2, 6, 0}, {2, 6, 0, 0},
        {1, 6, 0, 0}, {3, 2, 1, 0}, {3, 2, 0, 0}, {3, 1, 0, 0}};
    for (int k = 0; k < 4; ++k)
        if (kStaticSides[d][k] != 0)
            AddStaticEntries(object, kStaticSides[d][k], hit);
    return hit;
}

// Marks the used cells along one edge of the current rectangle, filling only id, cell, side and
// hot-spot index. Any side other than the four straight ones adds nothing.
void TileMap::AddStaticEntries(DynamicObjectBase* object, int32_t side, bool& hit)
{
    if (dimension <= 0)
        return;
    TMAP_C& rec = CurrentRecord(object);
    const QuillRect& B = object->currentBoundingRectangle;
    const int32_t bL = ColumnOf(B.left), bR = ColumnOf(B.right), bT = RowOf(B.top), bB = RowOf(B.bottom);
    int32_t c0, c1, r0, r1;
    switch (side) {
    case SIDE_RIGHT: c0 = c1 = bR; r0 = bB; r1 = bT; break;
    case SIDE_LEFT: c0 = c1 = bL; r0 = bB; r1 = bT; break;
    case SIDE_TOP: c0 = bL; c1 = bR; r0 = r1 = bT; break;
    case SIDE_BOTTOM: c0 = bL; c1 = bR; r0 = r1 = bB; break;
    default: return;
    }
    ClampRange(c0, c1, numberOfColumns);
    ClampRange(r0, r1, numberOfRows);
    for (int32_t c = c0; c <= c1; ++c)
        for (int32_t r = r0; r <= r1; ++r) {
            if (!GetCellUsed(c, r))
                continue;
            TMAP_DATA_BASE e;
            e.id = cells[size_t(c)][size_t(r)].Id();
            e.cellX = c;
            e.cellY = r;
            e.collisionSide = side;
            e.hotSpotIndex = 0;
            rec.AddStaticEntry(e);
            hit = true;
        }
}

// Samples the motion at t = step, 2*step and so on up to 1, turning the old rectangle by the
// interpolated turn and placing it at the interpolated position. Whenever a sampled edge reaches
// past the farthest column or row seen so far, the used cells of that new line are logged as
// moving entries. The check !(step > 0) turns away zero, negative and NaN steps.
bool TileMap::TestWithSubSteps(DynamicObjectBase* object, float step)
{
    TMAP_C& rec = CurrentRecord(object);
    rec.owner = owner;
    bool hit = false;
    if (!(step > 0.0f) || dimension <= 0)
        return false;
    bool reached[9] = {false, false, false, false, false, false, false, false, false};

    const QuillRect& A = object->oldBoundingRectangle;
    const Math::Point2D& P = object->position;
    int32_t leftmost = ColumnOf(A.left), rightmost = ColumnOf(A.right);
    int32_t lowest = RowOf(A.bottom), highest = RowOf(A.top);
    // L is the old rectangle made relative to the old position, with its arguments given as top,
    // left, right, bottom.
    const QuillRect L(A.top - object->oldPosition.y, A.left - object->oldPosition.x,
                      A.right - object->oldPosition.x, A.bottom - object->oldPosition.y);
    const float turn = object->orientation - object->oldOrientation;
    const Math::Vector2D move = object->position - object->oldPosition;

    // A step far below one hundredth of a per cent of the motion adds nothing
    // but time: the walk is bounded.
    const int64_t maxSteps = 1 << 16;
    // The cap can stop the walk before t reaches 1. With step 1e-6 it ends after 65536 samples,
    // near t=0.0655.
    for (int64_t k = 1; k <= maxSteps; ++k) {
        const float t = step * float(k);
        // The negated test also stops when t is NaN.
        if (!(t <= 1.0f))
            break;
        const float angle = turn * t;
        const Math::Point2D Pt = object->oldPosition + move * t;
        QuillRect Lt;
        TransformRect(L, Lt, 0.0f, 0.0f, angle);
        const int32_t cl = ColumnOf(Lt.left + Pt.x), cr = ColumnOf(Lt.right + Pt.x);
        const int32_t rb = RowOf(Lt.bottom + Pt.y), rt = RowOf(Lt.top + Pt.y);
        // Cells outside the map add nothing; the loops stay inside it.
        int32_t rLo = rb, rHi = rt, cLo = cl, cHi = cr;
        ClampRange(rLo, rHi, numberOfRows);
        ClampRange(cLo, cHi, numberOfColumns);
        // leftmost and its three partners only move outward. Each column or row is logged once, at
        // the first sample that reaches it, and moving back in adds nothing.
        if (cl < leftmost) {
            leftmost = cl;
            for (int32_t r = rLo; r <= rHi; ++r) {
                const Math::Point2D at(float((int64_t(cl) + 1) * dimension) - Lt.left + position.x, P.y);
                AddNewEntry(rec, cl, r, SIDE_LEFT, at, NormalOfSide(SIDE_LEFT), angle, 0, hit);
            }
            reached[SIDE_LEFT] = true;
        }
        if (cr > rightmost) {
            rightmost = cr;
            for (int32_t r = rLo; r <= rHi; ++r) {
                const Math::Point2D at(float(int64_t(cr) * dimension) - Lt.right + position.x, P.y);
                AddNewEntry(rec, cr, r, SIDE_RIGHT, at, NormalOfSide(SIDE_RIGHT), angle, 0, hit);
            }
            reached[SIDE_RIGHT] = true;
        }
        if (rb < lowest) {
            lowest = rb;
            for (int32_t c = cLo; c <= cHi; ++c) {
                const Math::Point2D at(P.x, float((int64_t(rb) + 1) * dimension) - Lt.bottom + position.y);
                AddNewEntry(rec, c, rb, SIDE_BOTTOM, at, NormalOfSide(SIDE_BOTTOM), angle, 0, hit);
            }
            reached[SIDE_BOTTOM] = true;
        }
        if (rt > highest) {
            highest = rt;
            for (int32_t c = cLo; c <= cHi; ++c) {
                const Math::Point2D at(P.x, float(int64_t(rt) * dimension) - Lt.top + position.y);
                AddNewEntry(rec, c, rt, SIDE_TOP, at, NormalOfSide(SIDE_TOP), angle, 0, hit);
            }
            reached[SIDE_TOP] = true;
        }
    }
    // Static entries go in the fixed order right, top, bottom, left, for each side whose extent no
    // sample pushed out.
    const int32_t order[4] = {SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM, SIDE_LEFT};
    for (int32_t side : order)
        if (!reached[side])
            AddStaticEntries(object, side, hit);
    return hit;
}

// Each hot spot's old and current positions go through ClampedColumnOf and ClampedRowOf and are
// coded with the same h+v scheme as the rectangle test. No change logs a static entry. A straight
// move logs one entry on the entered cell, and a diagonal move logs one per face crossed, in the
// order the path meets them.
bool TileMap::TestWithHotSpots(DynamicObjectBase* object)
{
    TMAP_C& rec = CurrentRecord(object);
    rec.owner = owner;
    bool hit = false;
    // A map without cells has nothing to clamp into.
    if (dimension <= 0 || numberOfColumns < 1 || numberOfRows < 1)
        return false;

    const Math::Point2D O = object->oldPosition;
    const Math::Point2D N = object->position;
    const Math::Point2D& M = position;
    const float s = float(dimension);
    // Every entry from this test carries the old orientation, not the current one.
    const float zAngle = object->oldOrientation;
    const size_t n = HotSpotCount(object);

    for (size_t i = 0; i < n; ++i) {
        const Math::Point2D oldPoint = *object->oldHotSpots[i];
        const Math::Point2D curPoint = *object->currentHotSpots[i];
        // off is the hot spot's offset from the object position. A boundary minus off plus the map
        // position gives the object position at which the spot sits on that boundary. With nc=3,
        // dimension 32, off.x=5 and a map at 0, moving right logs x=96-5=91.
        const Math::Vector2D off = curPoint - N;
        const int32_t oc = ClampedColumnOf(oldPoint.x), orow = ClampedRowOf(oldPoint.y);
        const int32_t nc = ClampedColumnOf(curPoint.x), nr = ClampedRowOf(curPoint.y);
        const int32_t h = oc < nc ? 1 : (oc > nc ? 2 : 0);
        const int32_t v = orow < nr ? 3 : (orow > nr ? 6 : 0);
        const int32_t d = h + v;
        const int32_t hi = int32_t(i);

        if (d == 0) {
            AddStaticHotSpotEntry(object, hi, hit);
            continue;
        }
        if (d == 1 || d == 2 || d == 3 || d == 6) {
            Math::Point2D at;
            switch (d) {
            case 1: at = Math::Point2D(float(int64_t(nc) * dimension) - off.x + M.x, N.y); break;
            case 2: at = Math::Point2D(float((int64_t(nc) + 1) * dimension) - off.x + M.x, N.y); break;
            case 3: at = Math::Point2D(N.x, float(int64_t(nr) * dimension) - off.y + M.y); break;
            default: at = Math::Point2D(N.x, float((int64_t(nr) + 1) * dimension) - off.y + M.y); break;
            }
            // d is passed on as the side code, so the straight steps 1, 2, 3 and 6 stand for
            // right, left, top and bottom.
            AddNewEntry(rec, nc, nr, d, at, NormalOfSide(d), zAngle, hi, hit);
            continue;
        }

        // Diagonal step: the side of the path on which the corner lies tells
        // which face the hot spot crossed first.
        Math::Point2D C;
        switch (d) {
        case 4: C = Math::Point2D(float(nc) * s, float(nr) * s); break;
        case 5: C = Math::Point2D(float(nc + 1) * s, float(nr) * s); break;
        case 7: C = Math::Point2D(float(nc) * s, float(nr + 1) * s); break;
        default: C = Math::Point2D(float(nc + 1) * s, float(nr + 1) * s); break;
        }
        // C is the corner where the two crossed faces of the entered cell meet. K is the object
        // position that puts the hot spot on that corner.
        const Math::Point2D K(C.x - off.x + M.x, C.y - off.y + M.y);
        const float dx = N.x - O.x, dy = N.y - O.y;
        // The sign of this cross product of K-O with the motion tells which side of the path the
        // corner lies on. Take O=(0,0), motion (10,10) and K=(5,3): cross=50-30=20>0. The path
        // meets y=3 at x=3, before reaching x=5, so for d=4 the top face is crossed first.
        const float cross = (K.x - O.x) * dy - dx * (K.y - O.y);
        // Without an x (or y) component of the motion the slope gives no
        // finite crossing; the corner's own coordinate stands in.
        auto throughVertical = [&](float F) {
            const float x = F - off.x + M.x;
            const float y = dx != 0.0f ? (x - O.x) * (dy / dx) + O.y : K.y;
            return Math::Point2D(x, y);
        };
        auto throughHorizontal = [&](float G) {
            const float y = G - off.y + M.y;
            const float m = dx != 0.0f ? dy / dx : 0.0f;
            const float x = (m != 0.0f && std::isfinite(m)) ? (y - O.y) / m + O.x : K.x;
            return Math::Point2D(x, y);
        };
        // A path straight through the corner is logged once, on the entered cell with the diagonal
        // side code.
        if (cross == 0.0f) {
            AddNewEntry(rec, nc, nr, d, K, NormalOfSide(d), zAngle, hi, hit);
            continue;
        }
        const bool pos = cross > 0.0f;
        // Each name matches the side code whose boundary it is. Fright=nc*s is the near x edge of
        // a column entered moving right, and Fleft=(nc+1)*s that of a column entered moving left.
        // Gup and Gdown do the same for rows.
        const float Fright = float(nc) * s, Fleft = float(nc + 1) * s;
        const float Gup = float(nr) * s, Gdown = float(nr + 1) * s;
        switch (d) {
        case 4:
            // The first face crossed leads into a cell that keeps one old index. Crossing the top
            // first logs (oc, nr); the right face then takes the spot to (nc, nr).
            if (pos) {
                AddNewEntry(rec, oc, nr, SIDE_TOP, throughHorizontal(Gup), NormalOfSide(SIDE_TOP), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_RIGHT, throughVertical(Fright), NormalOfSide(SIDE_RIGHT), zAngle, hi, hit);
            } else {
                AddNewEntry(rec, nc, orow, SIDE_RIGHT, throughVertical(Fright), NormalOfSide(SIDE_RIGHT), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_TOP, throughHorizontal(Gup), NormalOfSide(SIDE_TOP), zAngle, hi, hit);
            }
            break;
        case 5:
            if (pos) {
                AddNewEntry(rec, nc, orow, SIDE_LEFT, throughVertical(Fleft), NormalOfSide(SIDE_LEFT), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_TOP, throughHorizontal(Gup), NormalOfSide(SIDE_TOP), zAngle, hi, hit);
            } else {
                AddNewEntry(rec, oc, nr, SIDE_TOP, throughHorizontal(Gup), NormalOfSide(SIDE_TOP), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_LEFT, throughVertical(Fleft), NormalOfSide(SIDE_LEFT), zAngle, hi, hit);
            }
            break;
        case 7:
            if (pos) {
                AddNewEntry(rec, nc, orow, SIDE_RIGHT, throughVertical(Fright), NormalOfSide(SIDE_RIGHT), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_BOTTOM, throughHorizontal(Gdown), NormalOfSide(SIDE_BOTTOM), zAngle, hi, hit);
            } else {
                AddNewEntry(rec, oc, nr, SIDE_BOTTOM, throughHorizontal(Gdown), NormalOfSide(SIDE_BOTTOM), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_RIGHT, throughVertical(Fright), NormalOfSide(SIDE_RIGHT), zAngle, hi, hit);
            }
            break;
        default: // 8
            if (pos) {
                AddNewEntry(rec, oc, nr, SIDE_BOTTOM, throughHorizontal(Gdown), NormalOfSide(SIDE_BOTTOM), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_LEFT, throughVertical(Fleft), NormalOfSide(SIDE_LEFT), zAngle, hi, hit);
            } else {
                AddNewEntry(rec, nc, orow, SIDE_LEFT, throughVertical(Fleft), NormalOfSide(SIDE_LEFT), zAngle, hi, hit);
                AddNewEntry(rec, nc, nr, SIDE_BOTTOM, throughHorizontal(Gdown), NormalOfSide(SIDE_BOTTOM), zAngle, hi, hit);
            }
            break;
        }
    }
    return hit;
}

// Checks the index and the map again itself, separately from the caller's checks. The entry has
// SIDE_NONE and the cell the current hot spot maps to through the clamped lookups.
void TileMap::AddStaticHotSpotEntry(DynamicObjectBase* object, int32_t i, bool& hit)
{
    if (i < 0 || size_t(i) >= HotSpotCount(object) || numberOfColumns < 1 || numberOfRows < 1 ||
        dimension <= 0)
        return;
    const Math::Point2D p = *object->currentHotSpots[size_t(i)];
    const int32_t c = ClampedColumnOf(p.x), r = ClampedRowOf(p.y);
    if (!GetCellUsed(c, r))
        return;
    TMAP_DATA_BASE e;
    e.id = cells[size_t(c)][size_t(r)].Id();
    e.cellX = c;
    e.cellY = r;
    e.collisionSide = SIDE_NONE;
    e.hotSpotIndex = i;
    CurrentRecord(object).AddStaticEntry(e);
    hit = true;
}

// Clears out and then collects the ids of used cells along the current rectangle's edge or edges
// facing direction. An unknown direction leaves out empty. For a diagonal, the corner cell is
// walked by both loops and added again by add, so its id can appear three times.
void TileMap::GetCollidedCellsIDWithBoundingRectangle(DynamicObjectBase* object,
                                                      int32_t direction, std::vector<uint8_t>& out)
{
    out.clear();
    if (!object || dimension <= 0)
        return;
    const QuillRect& B = object->currentBoundingRectangle;
    const int32_t bL = ColumnOf(B.left), bR = ColumnOf(B.right), bT = RowOf(B.top), bB = RowOf(B.bottom);
    auto add = [&](int32_t c, int32_t r) {
        if (GetCellUsed(c, r))
            out.push_back(cells[size_t(c)][size_t(r)].Id());
    };
    int32_t cLo = bL, cHi = bR, rLo = bB, rHi = bT;
    ClampRange(cLo, cHi, numberOfColumns);
    ClampRange(rLo, rHi, numberOfRows);
    auto rowCells = [&](int32_t r) { for (int32_t c = cLo; c <= cHi; ++c) add(c, r); };
    auto columnCells = [&](int32_t c) { for (int32_t r = rLo; r <= rHi; ++r) add(c, r); };
    switch (direction) {
    case CELL_UP: rowCells(bT); break;
    case CELL_DOWN: rowCells(bB); break;
    case CELL_LEFT: columnCells(bL); break;
    case CELL_RIGHT: columnCells(bR); break;
    case CELL_UP_RIGHT: rowCells(bT); columnCells(bR); add(bR, bT); break;
    case CELL_DOWN_RIGHT: rowCells(bB); columnCells(bR); add(bR, bB); break;
    case CELL_UP_LEFT: rowCells(bT); columnCells(bL); add(bL, bT); break;
    case CELL_DOWN_LEFT: rowCells(bB); columnCells(bL); add(bL, bB); break;
    default: break;
    }
}

// Looks at the neighbour of the point's cell in direction, where up is +1 row, so the point's own
// cell is never returned. A point in (4, 7) with CELL_DOWN_LEFT reads (3, 6). NO_TILE_ID stands
// for a zero dimension, an unknown direction, or a neighbour that is unused or outside the map.
uint8_t TileMap::GetCollidedCellId(const Math::Point2D& p, int32_t direction)
{
    if (dimension <= 0)
        return NO_TILE_ID;
    int32_t c = ColumnOf(p.x), r = RowOf(p.y);
    switch (direction) {
    case CELL_UP: ++r; break;
    case CELL_DOWN: --r; break;
    case CELL_LEFT: --c; break;
    case CELL_RIGHT: ++c; break;
    case CELL_UP_RIGHT: ++c; ++r; break;
    case CELL_DOWN_RIGHT: ++c; --r; break;
    case CELL_UP_LEFT: --c; ++r; break;
    case CELL_DOWN_LEFT: --c; --r; break;
    default: return NO_TILE_ID;
    }
    if (!GetCellUsed(c, r))
        return NO_TILE_ID;
    return cells[size_t(c)][size_t(r)].Id();
}

// Unlike the rectangle query, out is not cleared, so ids are appended to whatever the caller
// passed. Unused neighbours are skipped, so out can be shorter than the hot-spot count and can
// hold repeats.
void TileMap::GetCollidedCellsIDWithHotSpots(DynamicObjectBase* object, int32_t direction,
                                             std::vector<uint8_t>& out)
{
    if (!object)
        return;
    const size_t n = HotSpotCount(object);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t id = GetCollidedCellId(*object->currentHotSpots[i], direction);
        if (id != NO_TILE_ID)
            out.push_back(id);
    }
}

} // namespace Collision2D
