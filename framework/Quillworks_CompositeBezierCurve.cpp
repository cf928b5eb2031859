/*
 * Holds a curve made of cubic Bezier segments that share the global parameter t in [0,1] equally.
 * GetSegmentIndex turns t into a segment and its local u, which Evaluate and EvaluateTangent pass
 * to that segment's own formulas. BuildArcLengthTables samples the whole curve adaptively into
 * paired tables of normalized length and t, which GetParameterFromLength searches so the curve can
 * be travelled at even speed; each segment also keeps a coarser table of its own. The path
 * constructor reads bare control points and builds every table. Save and Load carry points and
 * tables together, and Load recomputes 1/n and drops curve tables of unequal size.
 */
#include "framework/Quillworks_CompositeBezierCurve.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_DiskFile.h"
#include "core/Core_File.h"

#include <cmath>
#include <cstdint>

namespace Quillworks {

QUILL_REGISTER_CLASS(CompositeBezierCurve, "Quillworks::CompositeBezierCurve")

namespace {

// Width in t of each fixed interval that BuildArcLengthTables refines; 1 / 0.005 gives 200
// intervals.
const float kIntervalStep = 0.005f;
// Largest allowed gap, in curve units, between an interval's chord and the two half-chords through
// its midpoint before the interval counts as straight.
const float kChordTolerance = 0.0001f;
// A refinement deeper than this cannot gain anything in single precision
// (far-out coordinates never meet the tolerance); it caps the samples at
// 2^depth per interval.
const int kMaxRefineDepth = 10;
// Bytes in one segment's four control points, two floats each. It is used to size a segment count
// against the file.
const std::size_t kSegmentBytes = 8 * sizeof(float);

// Negatives and zero return 0, values of 1 or more return 1, and anything in between passes
// through.
float Clamp01(float v)
{
    if (!(v > 0.0f)) // NaN lands at 0 too
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

float Distance(const Math::Point2D& a, const Math::Point2D& b)
{
    return (b - a).Length();
}

// Reads x, then y. The result reflects the file's failed flag, so it is also false when an earlier
// read had already failed.
bool ReadPoint(Core::File* file, Math::Point2D& p)
{
    *file >> p.x >> p.y;
    return !file->Failed();
}

// A float table written as u32 count and values; a count the file cannot
// hold fails the file and leaves the table empty.
void ReadTable(Core::File* file, std::vector<float>& table)
{
    std::uint32_t count = 0;
    // Clearing first means a refused count leaves the table empty instead of holding old values. A
    // failure partway through stops reading but keeps the resized table.
    table.clear();
    if (!file->ReadCount(count, sizeof(float)))
        return;
    table.resize(count);
    for (std::uint32_t i = 0; i < count && !file->Failed(); ++i)
        *file >> table[i];
}

} // namespace

// Power-basis form of the cubic. With a = -p0+3p1-3p2+p3, b = p0-2p1+p2 and c = p1-p0, it returns
// a u^3 + 3b u^2 + 3c u + p0, which gives p0 at u 0 and a+3b+3c+p0 = p3 at u 1.
Math::Point2D CompositeBezierCurve::Segment::Point(float u) const
{
    const Math::Vector2D a = Math::Vector2D(-p0.x + 3.0f * p1.x - 3.0f * p2.x + p3.x,
                                            -p0.y + 3.0f * p1.y - 3.0f * p2.y + p3.y);
    const Math::Vector2D b = Math::Vector2D(p0.x - 2.0f * p1.x + p2.x, p0.y - 2.0f * p1.y + p2.y);
    const Math::Vector2D c = p1 - p0;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return Math::Point2D(a.x * u3 + 3.0f * u2 * b.x + 3.0f * u * c.x + p0.x,
                         a.y * u3 + 3.0f * u2 * b.y + 3.0f * u * c.y + p0.y);
}

// Derivative in Bernstein form, 3(1-u)^2(p1-p0) + 6u(1-u)(p2-p1) + 3u^2(p3-p2), taken with respect
// to the segment's u. At u 0 it is 3(p1-p0).
Math::Vector2D CompositeBezierCurve::Segment::Tangent(float u) const
{
    const float v = 1.0f - u;
    const float k3 = 3.0f * u * u;
    const float k2 = 6.0f * u * v;
    const float k1 = 3.0f * v * v;
    const Math::Vector2D d3 = p3 - p2;
    const Math::Vector2D d2 = p2 - p1;
    const Math::Vector2D d1 = p1 - p0;
    return Math::Vector2D(k3 * d3.x + k2 * d2.x + k1 * d1.x, k3 * d3.y + k2 * d2.y + k1 * d1.y);
}

// Samples the segment at 21 values of u, from 0 to 1 in steps of 0.05, summing chord lengths. It
// then divides by the total, so the lengths run from 0 to 1 beside the parameters.
void CompositeBezierCurve::Segment::BuildTables()
{
    lengths.clear();
    parameters.clear();
    float total = 0.0f;
    Math::Point2D previous = Point(0.0f);
    for (int k = 0; k <= 20; ++k) {
        const float u = static_cast<float>(k) * 0.05f;
        const Math::Point2D p = Point(u);
        if (k > 0)
            total += Distance(previous, p);
        previous = p;
        parameters.push_back(u);
        lengths.push_back(total);
    }
    // A segment that is one point has no length to share out.
    for (std::size_t k = 0; k < lengths.size(); ++k)
        lengths[k] = total > 0.0f ? lengths[k] / total : parameters[k];
}

// Scans linearly for the first table length not below the one asked for, then interpolates
// linearly with the entry before it. For example, between lengths 0.4 and 0.5 at u 0.3 and 0.35,
// length 0.45 gives 0.325. A length above every entry, or empty tables, returns 0.
float CompositeBezierCurve::Segment::GetParameterFromLength(float length) const
{
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        if (lengths[k] < length)
            continue;
        if (lengths[k] == length || k == 0)
            return parameters[k];
        const float span = lengths[k] - lengths[k - 1];
        if (span <= 0.0f)
            return parameters[k];
        return parameters[k - 1] +
               (parameters[k] - parameters[k - 1]) * (length - lengths[k - 1]) / span;
    }
    return 0.0f;
}

CompositeBezierCurve::CompositeBezierCurve() : m_inverseSegmentCount(0.0f), m_totalLength(0.0f) {}

CompositeBezierCurve::CompositeBezierCurve(const Core::String& path)
    : m_inverseSegmentCount(0.0f), m_totalLength(0.0f)
{
    // Any open or read failure leaves the curve empty, as after the default constructor.
    Core::DiskFile file(path, Core::DiskFile::Reading);
    if (file.Failed())
        return;
    std::uint32_t count = 0;
    // The count is checked against kSegmentBytes per segment before the vector grows. A zero count
    // leaves the curve empty.
    if (!file.ReadCount(count, kSegmentBytes) || count == 0)
        return;
    m_segments.resize(count);
    for (Segment& segment : m_segments) {
        if (!ReadPoint(&file, segment.p0) || !ReadPoint(&file, segment.p1) ||
            !ReadPoint(&file, segment.p2) || !ReadPoint(&file, segment.p3)) {
            // A single short point discards every segment read so far, so a partial file never
            // yields a partial curve.
            Clear();
            return;
        }
        segment.BuildTables();
    }
    // Set only after all segments are read, because GetSegmentIndex, and BuildArcLengthTables
    // through Evaluate, depend on this share.
    m_inverseSegmentCount = 1.0f / static_cast<float>(count);
    BuildArcLengthTables();
}

// Returns the curve to the state in which Evaluate and EvaluateTangent give default values and
// GetParameterFromLength returns its clamped input.
void CompositeBezierCurve::Clear()
{
    m_segments.clear();
    m_lengths.clear();
    m_parameters.clear();
    m_inverseSegmentCount = 0.0f;
    m_totalLength = 0.0f;
}

void CompositeBezierCurve::PushToScript(lua_State* state)
{
    // Hands the curve to Lua through Core::Object::PushUserdata under its script-side type name.
    Core::Object::PushUserdata(state, this, "CompositeBezierCurve");
}

void CompositeBezierCurve::GetSegmentIndex(float t, unsigned int& index, float& u) const
{
    // Splits t into a segment index and a local u, with each segment covering 1/n of t. With n 4
    // and t 0.6, the quotient 2.4 gives i 2 and fmod(0.6, 0.25) = 0.1 gives u 0.4; the two agree,
    // so the result is segment 2 at u 0.4. Empty curves, t 0 and NaN give segment 0 at u 0.
    const unsigned int n = static_cast<unsigned int>(m_segments.size());
    index = 0;
    u = 0.0f;
    if (n == 0)
        return;
    t = Clamp01(t);
    if (t == 0.0f)
        return;
    if (t == 1.0f) {
        index = n - 1;
        u = 1.0f;
        return;
    }
    const float step = m_inverseSegmentCount;
    const float quotient = t / step;
    long i = static_cast<long>(quotient);
    u = static_cast<float>(n) * std::fmod(t, step);
    // The division rounds while fmod is exact: near a joint the two can
    // disagree by one segment, which would jump a whole segment along.
    const float fraction = quotient - static_cast<float>(i);
    // Suppose the quotient rounds up to 3.0 while fmod places t just below the joint (u near 1).
    // Then fraction is 0 and u is above 0.5, so i drops back to 2 and u stays near 1. The mirror
    // case moves i up by one.
    if (fraction < 0.5f && u > 0.5f)
        --i;
    else if (fraction > 0.5f && u < 0.5f)
        ++i;
    if (i < 0) {
        i = 0;
        u = 0.0f;
    } else if (i >= static_cast<long>(n)) {
        // float(1/n) is below 1/n for some n, so t just under 1 can land
        // past the last segment; it belongs at the end of the last one.
        i = static_cast<long>(n) - 1;
        u = 1.0f;
    }
    index = static_cast<unsigned int>(i);
    u = Clamp01(u);
}

Math::Point2D CompositeBezierCurve::Evaluate(float t) const
{
    if (m_segments.empty())
        return Math::Point2D();
    unsigned int index;
    float u;
    GetSegmentIndex(t, index, u);
    return m_segments[index].Point(u);
}

Math::Vector2D CompositeBezierCurve::EvaluateTangent(float t) const
{
    // The tangent is the derivative with respect to the segment's u, not t, so it is not scaled by
    // the segment count.
    if (m_segments.empty())
        return Math::Vector2D();
    unsigned int index;
    float u;
    GetSegmentIndex(t, index, u);
    return m_segments[index].Tangent(u);
}

// Splits [a, b] at midpoints until the two half-chords match the chord within kChordTolerance,
// using its own stack instead of recursion. Each accepted interval appends its midpoint and its
// end, with lengths accumulated from samples.back(), so the caller must seed samples with the
// point at a.
void CompositeBezierCurve::RefineInterval(float a, float b, std::vector<Sample>& samples) const
{
    struct Pending {
        float a, b;
        int depth;
    };
    std::vector<Pending> pending; // back is the front of the list
    pending.push_back({a, b, 0});
    while (!pending.empty()) {
        const Pending interval = pending.back();
        pending.pop_back();
        const float m = (interval.a + interval.b) * 0.5f;
        const Math::Point2D pa = Evaluate(interval.a);
        const Math::Point2D pb = Evaluate(interval.b);
        const Math::Point2D pm = Evaluate(m);
        const float chord = Distance(pa, pb);
        const float halves = Distance(pa, pm) + Distance(pm, pb);
        // The midpoint can equal an end when the interval is narrower than float resolution. In
        // that case, as at depth kMaxRefineDepth, the interval is accepted as it stands.
        const bool splittable = m > interval.a && m < interval.b && interval.depth < kMaxRefineDepth;
        if (std::fabs(halves - chord) <= kChordTolerance || !splittable) {
            Sample& last = samples.back();
            const float lm = last.length + Distance(last.point, pm);
            samples.push_back({m, pm, lm});
            samples.push_back({interval.b, pb, lm + Distance(pm, pb)});
        } else {
            // The right half is pushed before the left, so the left pops first. This keeps samples
            // in increasing t, which the running length depends on.
            pending.push_back({m, interval.b, interval.depth + 1});
            pending.push_back({interval.a, m, interval.depth + 1});
        }
    }
}

void CompositeBezierCurve::BuildArcLengthTables()
{
    m_lengths.clear();
    m_parameters.clear();
    m_totalLength = 0.0f;
    if (m_segments.empty())
        return;
    const int count = static_cast<int>(1.0f / kIntervalStep);
    std::vector<std::vector<Sample>> intervals(static_cast<std::size_t>(count));
    // Each fixed interval is seeded with its start point and the length reached so far, then
    // refined, and its end length is carried on to the next interval.
    float reached = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float a = kIntervalStep * static_cast<float>(i);
        const float b = a + kIntervalStep;
        std::vector<Sample>& samples = intervals[static_cast<std::size_t>(i)];
        samples.push_back({a, Evaluate(a), reached});
        RefineInterval(a, b, samples);
        reached = samples.back().length;
    }
    m_totalLength = reached;
    // A curve that is a single point maps length to parameter one to one.
    const bool hasLength = m_totalLength > 0.0f && std::isfinite(m_totalLength);
    for (std::vector<Sample>& samples : intervals) {
        // The last sample of each interval stands at the same t as the next interval's first, so
        // it is skipped. The single closing entry (1, 1) is appended after the loop.
        for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
            const Sample& sample = samples[k];
            // Normalizes each length by the total. With no finite positive total, the table
            // repeats t, which makes the lookup the identity.
            m_lengths.push_back(hasLength ? sample.length / m_totalLength : sample.t);
            m_parameters.push_back(sample.t);
        }
    }
    m_lengths.push_back(1.0f);
    m_parameters.push_back(1.0f);
}

// Fixed-step alternative to BuildArcLengthTables: about a thousand samples at t steps of 0.001,
// counted in double so the step does not drift, followed by a final step to t 1.
void CompositeBezierCurve::BuildUniformTables()
{
    m_lengths.clear();
    m_parameters.clear();
    m_totalLength = 0.0f;
    if (m_segments.empty())
        return;
    std::vector<float> raw;
    Math::Point2D previous = Evaluate(0.0f);
    float total = 0.0f;
    for (double t = 0.0; t < 1.0; t += 0.001) {
        const Math::Point2D p = Evaluate(static_cast<float>(t));
        total += Distance(previous, p);
        previous = p;
        raw.push_back(total);
        m_parameters.push_back(static_cast<float>(t));
    }
    total += Distance(previous, Evaluate(1.0f));
    raw.push_back(total);
    m_parameters.push_back(1.0f);
    m_totalLength = total;
    const bool hasLength = total > 0.0f && std::isfinite(total);
    for (std::size_t k = 0; k < raw.size(); ++k)
        m_lengths.push_back(hasLength ? raw[k] / total : m_parameters[k]);
    // Pinning the ends keeps the table spanning exactly 0 to 1 despite rounding in the division.
    m_lengths.front() = 0.0f;
    m_lengths.back() = 1.0f;
}

// Binary search over the normalized lengths. found is true on an exact hit. Otherwise mid is the
// last index examined, which can lie on either side of s, so the caller adjusts it.
int CompositeBezierCurve::FindLength(float s, bool& found) const
{
    int low = 0;
    int high = static_cast<int>(m_lengths.size()) - 1;
    int mid = 0;
    found = false;
    while (low <= high) {
        mid = (low + high) / 2;
        if (m_lengths[static_cast<std::size_t>(mid)] < s)
            low = mid + 1;
        else if (m_lengths[static_cast<std::size_t>(mid)] > s)
            high = mid - 1;
        else {
            found = true;
            break;
        }
    }
    return mid;
}

float CompositeBezierCurve::GetParameterFromLength(float s) const
{
    s = Clamp01(s);
    const std::size_t count = m_lengths.size();
    // Without a usable pair of tables, the length is returned unchanged as the parameter.
    if (count == 0 || count != m_parameters.size())
        return s;
    bool found;
    const int k = FindLength(s, found);
    if (found || count == 1)
        return m_parameters[static_cast<std::size_t>(k)];
    // Picks the table entry at or below s. With lengths {0, 0.5, 1} and parameters {0, 0.4, 1}, s
    // 0.75 ends the search at index 2. Length 1 is above s, so j is 1 and the result is 0.4 + 0.6
    // * 0.25 / 0.5 = 0.7.
    int j = m_lengths[static_cast<std::size_t>(k)] <= s ? k : k - 1;
    if (j < 0)
        j = 0;
    if (j > static_cast<int>(count) - 2)
        j = static_cast<int>(count) - 2;
    const float l0 = m_lengths[static_cast<std::size_t>(j)];
    const float l1 = m_lengths[static_cast<std::size_t>(j) + 1];
    const float p0 = m_parameters[static_cast<std::size_t>(j)];
    const float p1 = m_parameters[static_cast<std::size_t>(j) + 1];
    // Equal neighbouring lengths (a stretch with no motion) return the lower parameter instead of
    // dividing by zero.
    if (!(l1 > l0))
        return p0;
    return p0 + (p1 - p0) * (s - l0) / (l1 - l0);
}

// Writes the segment count, each segment's points and tables, then the curve tables and the two
// floats; Load reads them back in the same order.
void CompositeBezierCurve::Save(Core::File* file)
{
    *file << static_cast<unsigned int>(m_segments.size());
    for (const Segment& segment : m_segments) {
        *file << segment.p0 << segment.p1 << segment.p2 << segment.p3;
        *file << segment.lengths << segment.parameters;
    }
    *file << m_lengths << m_parameters << m_inverseSegmentCount << m_totalLength;
}

void CompositeBezierCurve::Load(Core::File* file)
{
    // Starts from an empty curve so any early return leaves nothing half-loaded.
    Clear();
    std::uint32_t count = 0;
    // Points and two empty tables at the least.
    if (!file->ReadCount(count, kSegmentBytes + 2 * sizeof(std::uint32_t)))
        return;
    m_segments.resize(count);
    for (Segment& segment : m_segments) {
        ReadPoint(file, segment.p0);
        ReadPoint(file, segment.p1);
        ReadPoint(file, segment.p2);
        ReadPoint(file, segment.p3);
        ReadTable(file, segment.lengths);
        ReadTable(file, segment.parameters);
        // Reading stops at the first segment that failed. The failed flag then fails the table and
        // float reads below, and the whole curve is cleared.
        if (file->Failed())
            break;
    }
    ReadTable(file, m_lengths);
    ReadTable(file, m_parameters);
    *file >> m_inverseSegmentCount >> m_totalLength;
    if (file->Failed()) {
        Clear();
        return;
    }
    // Lookups walk both tables in step and segments by 1/n: keep them usable
    // whatever the file said.
    if (m_lengths.size() != m_parameters.size()) {
        m_lengths.clear();
        m_parameters.clear();
    }
    // The stored 1/n is replaced by one derived from the segments actually loaded, so
    // GetSegmentIndex agrees with the vector size.
    if (!m_segments.empty())
        m_inverseSegmentCount = 1.0f / static_cast<float>(m_segments.size());
}

} // namespace Quillworks
