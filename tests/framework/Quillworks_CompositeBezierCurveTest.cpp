/*
 * Tests the composite Bézier curve in two ways: with curve files built in memory and written to
 * temporary files, and with path resources stored beside the executable. CurveBytes lays out the
 * file format, and CurveFile passes those bytes through TempFile to get a path for the curve
 * constructor. ArcLength measures distance on its own by sampling Evaluate, so it can check
 * GetParameterFromLength without relying on the curve's tables. The cases cover mapping length to
 * parameter, choosing a segment, the shape of the tables, a curve shrunk to one point, malformed
 * files, and a save and load round trip.
 */
#include "framework/Quillworks_CompositeBezierCurve.h"

#include "core/Core_DiskFile.h"
#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "framework/Framework_TestFiles.h"
#include "pal/PAL_Executable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using Quillworks::CompositeBezierCurve;
using FrameworkTest::TempFile;

namespace {

// Four control points stored as x,y pairs, in the order shown by Straight.
struct Seg {
    float v[8];
};

// A curve file: u32 count, then 8 floats per segment.
std::vector<std::uint8_t> CurveBytes(const std::vector<Seg>& segments, std::uint32_t count)
{
    // The count is passed apart from the segments so that tests can write a header that disagrees
    // with the data that follows it.
    Core::MemoryFile file;
    file << static_cast<unsigned int>(count);
    for (const Seg& s : segments)
        for (float f : s.v)
            file << f;
    const Core::ByteBuffer& buffer = file.GetBuffer();
    // Copies the stream's buffer into a plain byte vector, the form TempFile takes.
    return std::vector<std::uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

std::string CurveFile(const std::string& name, const std::vector<Seg>& segments)
{
    // Writes the true segment count, so the header always matches the data.
    return TempFile(name, CurveBytes(segments, static_cast<std::uint32_t>(segments.size())));
}

// n straight segments along x, each one unit long with evenly spaced
// control points, so the parameter is proportional to length.
std::vector<Seg> Straight(int n)
{
    std::vector<Seg> segments;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i);
        // For example, i = 2 gives (2,0), (2.333,0), (2.667,0), (3,0). Evenly spaced, collinear
        // control points make the cubic linear in u, so x = i + u.
        segments.push_back({{x, 0, x + 1.0f / 3, 0, x + 2.0f / 3, 0, x + 1, 0}});
    }
    return segments;
}

std::string PathFile(const char* name)
{
    // Builds a Windows-style path under Resources\Paths in the executable's directory.
    return std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Paths\\" + name;
}

// Length of the curve between two parameters, summed over fine chords.
float ArcLength(const CompositeBezierCurve& curve, float t0, float t1)
{
    // Sums 1024 chords between Evaluate samples. A chord never exceeds its arc, so the sum
    // approaches the true length from below as the sampling gets finer.
    const int pieces = 1024;
    float length = 0.0f;
    Math::Point2D previous = curve.Evaluate(t0);
    for (int i = 1; i <= pieces; ++i) {
        const Math::Point2D p = curve.Evaluate(t0 + (t1 - t0) * static_cast<float>(i) / pieces);
        length += (p - previous).Length();
        previous = p;
    }
    return length;
}

} // namespace

TEST(CompositeBezierCurve, StraightLineMapsLengthToParameterOneToOne)
{
    CompositeBezierCurve curve(CurveFile("line.curve", {{{0, 0, 1, 0, 2, 0, 3, 0}}}));
    ASSERT_FALSE(curve.IsEmpty());
    // The total length is in curve units (3 here), while GetParameterFromLength takes a fraction
    // of it from 0 to 1.
    EXPECT_NEAR(curve.GetTotalLength(), 3.0f, 1e-4f);
    for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 0.9f, 1.0f})
        EXPECT_NEAR(curve.GetParameterFromLength(s), s, 1e-4f) << s;
    // The endpoints are checked for exact equality, not just nearness, so 0 and 1 must map with no
    // rounding error.
    EXPECT_EQ(curve.GetParameterFromLength(0.0f), 0.0f);
    EXPECT_EQ(curve.GetParameterFromLength(1.0f), 1.0f);
}

TEST(CompositeBezierCurve, SegmentSelectionByParameter)
{
    // Four unit segments, so a global t picks index floor(4t) and local u = 4t − index. For
    // example, 0.3 gives 1.2, which is segment 1 with u = 0.2, and 0.99 gives 3.96.
    CompositeBezierCurve curve(CurveFile("four.curve", Straight(4)));
    ASSERT_EQ(curve.GetSegmentCount(), 4u);
    struct Case {
        float t;
        unsigned int index;
        float u;
    } cases[] = {
        {0.0f, 0, 0.0f}, {0.3f, 1, 0.2f}, {0.5f, 2, 0.0f}, {0.99f, 3, 0.96f}, {1.0f, 3, 1.0f},
        // outside 0..1 clamps instead of running past the segments
        {-0.5f, 0, 0.0f}, {1.5f, 3, 1.0f},
    };
    for (const Case& c : cases) {
        unsigned int index;
        float u;
        curve.GetSegmentIndex(c.t, index, u);
        EXPECT_EQ(index, c.index) << c.t;
        EXPECT_NEAR(u, c.u, 1e-5f) << c.t;
        const Math::Point2D p = curve.Evaluate(c.t);
        // Segment i starts at x = i and advances one unit per unit of u, so x must equal index +
        // u.
        EXPECT_NEAR(p.x, static_cast<float>(c.index) + c.u, 1e-4f) << c.t;
        // every segment is a unit straight step: derivative 1 along x
        EXPECT_NEAR(curve.EvaluateTangent(c.t).x, 1.0f, 1e-4f) << c.t;
    }
}

TEST(CompositeBezierCurve, ParametersJustBelowJointsStayOnTheirSegment)
{
    // float(1/25) is below 1/25: the plain division puts t just under 1
    // past the last segment and some joints a whole segment off.
    for (int n : {3, 25, 31, 41}) {
        // Every n shares the file name, because each curve is loaded before the next one is
        // written.
        CompositeBezierCurve curve(CurveFile("joints.curve", Straight(n)));
        ASSERT_EQ(curve.GetSegmentCount(), static_cast<unsigned int>(n));
        unsigned int index;
        float u;
        // 0.99999994 is the largest float below 1. It must land on the last segment and never on
        // an index equal to n.
        curve.GetSegmentIndex(0.99999994f, index, u);
        EXPECT_EQ(index, static_cast<unsigned int>(n - 1)) << n;
        for (int k = 1; k <= n; ++k) {
            // Each joint k/n is tried along with its float neighbours on either side. The
            // neighbour above is skipped when the joint is 1.
            const float joint = static_cast<float>(k) / static_cast<float>(n);
            for (float t : {std::nextafter(joint, 0.0f), joint, std::nextafter(joint, 2.0f)}) {
                if (t > 1.0f)
                    continue;
                // x along the straight line equals n * t
                EXPECT_NEAR(curve.Evaluate(t).x, static_cast<float>(n) * t, 1e-3f) << n << " " << t;
            }
        }
    }
}

TEST(CompositeBezierCurve, TablesRiseMonotonically)
{
    // A real path resource, with enough segments to fill the global tables with many entries.
    CompositeBezierCurve curve(PathFile("MenuDozeroClass_outercircle"));
    ASSERT_FALSE(curve.IsEmpty());
    const std::vector<float>& lengths = curve.GetLengths();
    const std::vector<float>& parameters = curve.GetParameters();
    ASSERT_EQ(lengths.size(), parameters.size());
    ASSERT_GT(lengths.size(), 200u);
    // The global tables pair a length fraction with a parameter. They run from 0 to 1, the lengths
    // never fall, and the parameters strictly rise, so a search over the lengths always gives a
    // unique parameter.
    EXPECT_EQ(lengths.front(), 0.0f);
    EXPECT_EQ(lengths.back(), 1.0f);
    EXPECT_EQ(parameters.back(), 1.0f);
    for (std::size_t k = 1; k < lengths.size(); ++k) {
        ASSERT_GE(lengths[k], lengths[k - 1]) << k;
        ASSERT_GT(parameters[k], parameters[k - 1]) << k;
    }
    for (unsigned int i = 0; i < curve.GetSegmentCount(); ++i) {
        const CompositeBezierCurve::Segment& segment = curve.GetSegment(i);
        // Each segment keeps 21 samples: its own length fractions, which end at 1, and parameters
        // whose middle sample is 0.5.
        ASSERT_EQ(segment.lengths.size(), 21u);
        EXPECT_EQ(segment.lengths.back(), 1.0f);
        EXPECT_NEAR(segment.parameters[10], 0.5f, 1e-6f);
    }
}

TEST(CompositeBezierCurve, WalkingByLengthKeepsConstantSpeedOnTheMenuPaths)
{
    for (const char* name : {"MenuDozeroClass_outercircle", "MenuDozeroClass_eye1",
                             "MenuDozeroClass_eye2", "MenuDozeroClass_smile"}) {
        CompositeBezierCurve curve(PathFile(name));
        ASSERT_FALSE(curve.IsEmpty()) << name;
        ASSERT_GT(curve.GetTotalLength(), 10.0f) << name;
        const int steps = 400;
        // 400 equal steps in length fraction should each cover total/400 units of path, within 1
        // %. Together they should cover the whole length within 0.1 %.
        const float expected = curve.GetTotalLength() / steps;
        // Starts from the parameter that length 0 gives, rather than assuming it is 0.
        float previous = curve.GetParameterFromLength(0.0f);
        float walked = 0.0f;
        for (int k = 1; k <= steps; ++k) {
            const float s = static_cast<float>(k) / steps;
            const float t = curve.GetParameterFromLength(s);
            // the path travelled in this step, measured finely (the smile
            // has corners, where a single chord would cut across)
            const float step = ArcLength(curve, previous, t);
            EXPECT_NEAR(step, expected, expected * 0.01f) << name << " at " << s;
            walked += step;
            previous = t;
        }
        EXPECT_NEAR(walked, curve.GetTotalLength(), curve.GetTotalLength() * 0.001f) << name;
    }
}

TEST(CompositeBezierCurve, CurveOfOnePointHasNoLengthAndNoNaN)
{
    // All eight values are (5,5), so the total length is 0. The mapping must not divide by that
    // zero: it falls back to t = s, with no NaN.
    CompositeBezierCurve curve(CurveFile("point.curve", {{{5, 5, 5, 5, 5, 5, 5, 5}}}));
    ASSERT_FALSE(curve.IsEmpty());
    EXPECT_EQ(curve.GetTotalLength(), 0.0f);
    for (float s : {0.0f, 0.3f, 1.0f}) {
        const float t = curve.GetParameterFromLength(s);
        EXPECT_FALSE(std::isnan(t));
        EXPECT_NEAR(t, s, 1e-6f);
        EXPECT_EQ(curve.Evaluate(t).x, 5.0f);
    }
    for (float l : curve.GetSegment(0).lengths)
        EXPECT_FALSE(std::isnan(l));
}

TEST(CompositeBezierCurve, UnreadableFilesGiveAnEmptyCurve)
{
    // The header promises three segments, but the data holds only two.
    std::vector<std::uint8_t> shortFile = CurveBytes(Straight(2), 3); // claims 3, holds 2
    // One segment is 4 + 8·4 = 36 bytes. Dropping 5 leaves 31, which ends partway through the
    // segment's floats.
    std::vector<std::uint8_t> cut = CurveBytes(Straight(1), 1);
    cut.resize(cut.size() - 5);
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", "\\no such folder\\no such curve"},
        {"no segments", TempFile("empty.curve", CurveBytes({}, 0))},
        {"count above the data", TempFile("short.curve", shortFile)},
        {"cut inside a segment", TempFile("cut.curve", cut)},
        {"under four bytes", TempFile("tiny.curve", {1, 0})},
    };
    // Each bad source must give an empty curve. An empty curve then returns neutral values: the
    // point x 0, the tangent x 0, and the length fraction passed back unchanged as the parameter.
    for (const Case& c : cases) {
        CompositeBezierCurve curve(c.path);
        EXPECT_TRUE(curve.IsEmpty()) << c.what;
        EXPECT_EQ(curve.Evaluate(0.5f).x, 0.0f) << c.what;
        EXPECT_EQ(curve.EvaluateTangent(0.5f).x, 0.0f) << c.what;
        EXPECT_EQ(curve.GetParameterFromLength(0.25f), 0.25f) << c.what;
    }
}

TEST(CompositeBezierCurve, SaveThenLoadGivesTheSameCurve)
{
    // The curve is held by a Core::Pointer so that the stream operators save and restore it
    // together with its class name.
    Core::Pointer<CompositeBezierCurve> curve = new CompositeBezierCurve(PathFile("MenuDozeroClass_smile"));
    ASSERT_FALSE(curve->IsEmpty());
    Core::MemoryFile file;
    file << curve;
    // Reads back from a second stream over the bytes that were just written.
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Pointer<CompositeBezierCurve> loaded;
    in >> loaded;
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(loaded->GetClassName(), "Quillworks::CompositeBezierCurve");
    ASSERT_EQ(loaded->GetSegmentCount(), curve->GetSegmentCount());
    // The derived tables and sums are compared exactly, so a loaded curve must match the saved one
    // bit for bit, not just closely.
    EXPECT_EQ(loaded->GetLengths(), curve->GetLengths());
    EXPECT_EQ(loaded->GetParameters(), curve->GetParameters());
    EXPECT_EQ(loaded->GetTotalLength(), curve->GetTotalLength());
    EXPECT_EQ(loaded->GetInverseSegmentCount(), curve->GetInverseSegmentCount());
    for (unsigned int i = 0; i < curve->GetSegmentCount(); ++i) {
        EXPECT_EQ(loaded->GetSegment(i).p3.x, curve->GetSegment(i).p3.x);
        EXPECT_EQ(loaded->GetSegment(i).lengths, curve->GetSegment(i).lengths);
    }
    for (float s : {0.0f, 0.33f, 0.8f})
        EXPECT_EQ(loaded->Evaluate(loaded->GetParameterFromLength(s)).y,
                  curve->Evaluate(curve->GetParameterFromLength(s)).y);
}

TEST(CompositeBezierCurve, LoadRefusesCountsTheFileCannotHold)
{
    Core::MemoryFile file;
    // 0x40000000 segments at 32 bytes each would need 2^35 bytes, yet only 8 bytes follow. Load
    // must mark the stream failed and leave the curve empty with no tables.
    file << 0x40000000u; // segments
    file << 1.0f << 2.0f;
    CompositeBezierCurve curve;
    curve.Load(&file);
    EXPECT_TRUE(file.Failed());
    EXPECT_TRUE(curve.IsEmpty());
    EXPECT_TRUE(curve.GetLengths().empty());
}
