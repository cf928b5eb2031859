/*
 * Computes axis-aligned boxes that enclose other boxes, and owns a process-wide list of two
 * scratch boxes. Merge copies a and b into the scratch list and passes it to Enclose. If the list
 * is absent or too short, Merge copies them into a stack array instead. Enclose scans every corner
 * for per-axis minimum and maximum, then rebuilds the center, eight corners and six face planes.
 * Repeated create calls keep the first list, and destroying without a prior create does nothing.
 */
#include "math/Math_BoundingBox.h"

#include <new>

namespace Math {

namespace {

// Null until CreateScratchBoxes succeeds and again after DestroyScratchBoxes.
std::vector<BoundingBox>* g_scratch = nullptr;

struct Extent {
    float min;
    float max;
    // The else-if is enough because min never exceeds max: both start at one value, so a value
    // above max cannot also lie below min.
    void Take(float v) {
        if (max < v) {
            max = v;
        } else if (min > v) {
            min = v;
        }
    }
};

} // namespace

void CreateScratchBoxes() {
    // A second call keeps the existing list instead of leaking it.
    if (g_scratch != nullptr) return;
    try {
        g_scratch = new std::vector<BoundingBox>(2);
    } catch (const std::bad_alloc&) {
        // On allocation failure the list stays null and Merge takes its stack path.
        g_scratch = nullptr;
    }
}

void DestroyScratchBoxes() {
    delete g_scratch;
    g_scratch = nullptr;
}

std::vector<BoundingBox>* GetScratchBoxes() { return g_scratch; }

BoundingBox& BoundingBox::Merge(BoundingBox& out, const BoundingBox& a, const BoundingBox& b, float margin) {
    if (g_scratch == nullptr || g_scratch->size() < 2) {
        // Without the scratch list, merge from the stack rather than fail.
        const BoundingBox pair[2] = {a, b};
        return Enclose(out, pair, 2, margin);
    }
    (*g_scratch)[0] = a;
    (*g_scratch)[1] = b;
    return Enclose(out, *g_scratch, margin);
}

BoundingBox& BoundingBox::Enclose(BoundingBox& out, const std::vector<BoundingBox>& boxes, float margin) {
    return Enclose(out, boxes.data(), boxes.size(), margin);
}

BoundingBox& BoundingBox::Enclose(BoundingBox& out, const BoundingBox* boxes, std::size_t count, float margin) {
    // Resetting first gives the empty-list result.
    out = BoundingBox();
    if (count == 0) return out;
    // Clamping keeps the margin from pulling max below min.
    const float m = margin < 0.0f ? 0.0f : margin;

    // Seeding with a real corner keeps min no greater than max from the start; the loop revisits
    // this corner harmlessly.
    const Vector3D& first = boxes[0].corners[0];
    Extent ex{first.x, first.x};
    Extent ey{first.y, first.y};
    Extent ez{first.z, first.z};
    for (std::size_t i = 0; i < count; ++i) {
        for (const Vector3D& c : boxes[i].corners) {
            ex.Take(c.x);
            ey.Take(c.y);
            ez.Take(c.z);
        }
    }

    // Midpoint of the unpadded extents; the margin is symmetric, so it leaves the center in place.
    // For x from -1 to 3, center.x is 1.
    out.center = Vector3D((ex.min + ex.max) / 2.0f, (ey.min + ey.max) / 2.0f, (ez.min + ez.max) / 2.0f);

    // With x from -1 to 3 and margin 0.5, xp is 3.5 and xn is -1.5.
    const float xp = ex.max + m, xn = ex.min - m;
    const float yp = ey.max + m, yn = ey.min - m;
    const float zp = ez.max + m, zn = ez.min - m;
    out.corners[0] = Vector3D(xp, yp, zp);
    out.corners[1] = Vector3D(xn, yp, zp);
    out.corners[2] = Vector3D(xn, yp, zn);
    out.corners[3] = Vector3D(xp, yp, zn);
    out.corners[4] = Vector3D(xp, yn, zp);
    out.corners[5] = Vector3D(xn, yn, zp);
    out.corners[6] = Vector3D(xn, yn, zn);
    out.corners[7] = Vector3D(xp, yn, zn);

    // Normals are edge cross products: their length is the face's area.
    const float dx = xp - xn;
    const float dy = yp - yn;
    const float dz = zp - zn;
    // Each face gets a corner lying on it and an axis vector pointing away from the box, scaled by
    // that face's area. For dx 5 and dz 2 the top vector is (0, 10, 0).
    out.planes[0].Set(out.corners[0], Vector3D(0.0f, dx * dz, 0.0f));
    out.planes[1].Set(out.corners[4], Vector3D(0.0f, -(dx * dz), 0.0f));
    out.planes[2].Set(out.corners[4], Vector3D(0.0f, 0.0f, dx * dy));
    out.planes[3].Set(out.corners[6], Vector3D(0.0f, 0.0f, -(dx * dy)));
    out.planes[4].Set(out.corners[4], Vector3D(dy * dz, 0.0f, 0.0f));
    out.planes[5].Set(out.corners[5], Vector3D(-(dy * dz), 0.0f, 0.0f));
    return out;
}

} // namespace Math
