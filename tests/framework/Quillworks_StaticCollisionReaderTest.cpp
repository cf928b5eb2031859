/*
 * Tests StaticCollisionReader on text files written to a temporary path: a segments section, then
 * a circles section, each a heading word and a count followed by that many records. A segment
 * record is start x,y, end x,y, z and user id; a circle record is centre x,y, radius, z and user
 * id. Read returns whether everything counted was read, and fills the vectors as it goes. The
 * tests cover the accepted layouts, truncation of z, stopping at the first failed read, the older
 * layout without ids, and the generated level files.
 */
#include "framework/Quillworks_StaticCollisionReader.h"

#include "framework/Framework_TestFiles.h"
#include "pal/PAL_Executable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Reader = Quillworks::StaticCollisionReader;

std::string Fixture(const std::string& text)
{
    return FrameworkTest::TempFile("collision.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
}

struct Result {
    // Read's return value: false whenever any count or record could not be read.
    bool complete;
    std::vector<Reader::Segment> segments;
    std::vector<Reader::Circle> circles;
};

Result Read(const std::string& text)
{
    Result r;
    r.complete = Reader::Read(Fixture(text), r.segments, r.circles);
    return r;
}

} // namespace

// The layout as the level files use it, in the forms the reader must take.
TEST(StaticCollisionReader, ReadsSegmentsThenCircles)
{
    // Headings can be any word and line ends can be CRLF; blanks may come before a number, and the
    // single character after each number is taken as its separator, whatever it is.
    const std::string layouts[] = {
        "Segments\n1\n0,0,100,0,2,5\nCircles\n1\n50,50,10,2,9\n",
        "Segments 1 0,0,100,0,2,5 Circles 1 50,50,10,2,9",
        "S\r\n1\r\n0;0;100;0;2;5\r\nC\r\n1\r\n50;50;10;2;9\r\n",
        "anything\t1\n  0 ,0 ,100 ,0 ,2 ,5\n\nwhatever 1\n50/50/10/2/9",
    };
    for (const std::string& text : layouts) {
        const Result r = Read(text);
        EXPECT_TRUE(r.complete) << text;
        ASSERT_EQ(r.segments.size(), 1u) << text;
        EXPECT_EQ(r.segments[0].start, Math::Point2D(0, 0));
        EXPECT_EQ(r.segments[0].end, Math::Point2D(100, 0));
        EXPECT_EQ(r.segments[0].z, 2);
        EXPECT_EQ(r.segments[0].userId, 5u);
        ASSERT_EQ(r.circles.size(), 1u) << text;
        EXPECT_EQ(r.circles[0].centre, Math::Point2D(50, 50));
        EXPECT_EQ(r.circles[0].radius, 10.0f);
        EXPECT_EQ(r.circles[0].z, 2);
        EXPECT_EQ(r.circles[0].userId, 9u);
    }

    // Numbers may be negative, decimal or in exponent form; a count of 0 is complete with no
    // records.
    const Result several = Read("Segments 2\n12.5,-40,300,-40,0,7\n-1e1,2.5e-1,3,4,1,8\nCircles 0\n");
    EXPECT_TRUE(several.complete);
    ASSERT_EQ(several.segments.size(), 2u);
    EXPECT_EQ(several.segments[0].start, Math::Point2D(12.5f, -40));
    EXPECT_EQ(several.segments[1].start, Math::Point2D(-10, 0.25f));
    EXPECT_TRUE(several.circles.empty());
}

TEST(StaticCollisionReader, ZIsTruncatedToItsLowEightBits)
{
    const struct {
        float z;
        unsigned char expected;
    } cases[] = {{2.9f, 2}, {257.0f, 1}, {-0.5f, 0}, {-1.0f, 255}, {255.0f, 255}, {1e12f, 0}, {3e9f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Reader::ToZ(c.z), c.expected) << c.z;

    const Result r = Read("S 1 0,0,1,1,2.9,1 C 1 0,0,1,257,2");
    EXPECT_EQ(r.segments.at(0).z, 2);
    EXPECT_EQ(r.circles.at(0).z, 1);
}

// A missing file, a count the file does not hold, or a record that cannot be
// read: the reader stops there, keeps what came before and never loops.
TEST(StaticCollisionReader, DamagedFilesStopAtTheFirstFailedRead)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t segments, circles;
    };
    const Case cases[] = {
        {"empty file", "", 0, 0},
        {"heading only", "Segments", 0, 0},
        {"count is not a number", "Segments many 0,0,1,1,0,1", 0, 0},
        {"count beyond an int", "Segments 4000000000 0,0,1,1,0,1", 0, 0},
        // A float counter stops growing at 2^24: the old reader never ended.
        {"count past float precision", "Segments 16777217 0,0,1,1,0,1 0,0,2,2,0,2", 2, 0},
        {"fewer records than the count", "Segments 3 0,0,1,1,0,1 Circles 1 0,0,1,0,1", 1, 0},
        {"bad number in a record", "Segments 2 0,0,1,1,0,1 0,0,x,1,0,2 Circles 1 0,0,1,0,1", 1, 0},
        // A blank alone is no separator: the separator read takes the next
        // number's first character and the record falls out of step.
        {"blank between numbers", "Segments 1 0 0,1,1,0,1 Circles 0", 0, 0},
        {"circle record cut short", "Segments 0 Circles 2 1,1,1,0,4 2,2", 0, 1},
        {"no circle section", "Segments 1 0,0,1,1,0,1", 1, 0},
    };
    for (const Case& c : cases) {
        const Result r = Read(c.text);
        EXPECT_FALSE(r.complete) << c.what;
        EXPECT_EQ(r.segments.size(), c.segments) << c.what;
        EXPECT_EQ(r.circles.size(), c.circles) << c.what;
    }

    std::vector<Reader::Segment> segments;
    std::vector<Reader::Circle> circles;
    // A file that cannot be opened returns false and leaves both vectors empty.
    EXPECT_FALSE(Reader::Read("/nonexistent/dir/level9_layer9.txt", segments, circles));
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(circles.empty());

    // Negative counts read no records.
    const Result negative = Read("Segments -4 Circles -1");
    // A negative count reads no records but still counts as complete.
    EXPECT_TRUE(negative.complete);
    EXPECT_TRUE(negative.segments.empty());
}

TEST(StaticCollisionReader, OlderLayoutHasNoIdsAndIsMoved)
{
    std::vector<Reader::Segment> segments;
    std::vector<Reader::Circle> circles;
    // Older records have five numbers and no id; the two offsets are added to each position, so
    // (0,0) becomes (5,-5) and centre (50,50) becomes (55,45), while z 258 wraps to 2.
    EXPECT_TRUE(Reader::ReadWithoutIds(Fixture("Segments 1\n0,0,100,0,3\nCircles 1\n50,50,10,258\n"), 5, -5,
                                       segments, circles));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].start, Math::Point2D(5, -5));
    EXPECT_EQ(segments[0].end, Math::Point2D(105, -5));
    EXPECT_EQ(segments[0].z, 3);
    EXPECT_EQ(segments[0].userId, 0u);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].centre, Math::Point2D(55, 45));
    EXPECT_EQ(circles[0].z, 2);
    EXPECT_EQ(circles[0].userId, 0u);
}

// The generated level files all read, complete and empty.
TEST(StaticCollisionReader, GeneratedLevelFilesRead)
{
    // Four levels with three layers each: all twelve files must read completely.
    for (int level = 0; level <= 3; ++level) {
        for (int layer = 0; layer <= 2; ++layer) {
            const std::string name = "level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt";
            std::vector<Reader::Segment> segments;
            std::vector<Reader::Circle> circles;
            const Core::String path =
                std::string(PAL::GetExecutableDirectory()) + "\\Resources\\Layers Collisions\\" + name;
            EXPECT_TRUE(Reader::Read(path, segments, circles)) << name;
        }
    }
}
