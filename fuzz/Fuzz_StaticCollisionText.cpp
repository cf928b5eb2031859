// A layer's static-collision text file, in both of its layouts.

#include "framework/Quillworks_StaticCollisionReader.h"
#include "fuzz/Fuzz_Support.h"

#include <vector>

// Both readers take a path, so the fuzz input first goes to a scratch file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::WriteScratchFile("layer.txt", data, size);
    std::vector<Quillworks::StaticCollisionReader::Segment> segments;
    std::vector<Quillworks::StaticCollisionReader::Circle> circles;
    Quillworks::StaticCollisionReader::Read(path.c_str(), segments, circles);
    // Cleared so the second read starts from empty vectors, whatever the first read left in them.
    segments.clear();
    circles.clear();
    // The second layout, read with 10 and -5 as ReadWithoutIds's two extra numbers.
    Quillworks::StaticCollisionReader::ReadWithoutIds(path.c_str(), 10.0f, -5.0f, segments, circles);
    return 0;
}
