// A tile-map text file, then a frame of tile animation and a look at every
// cell.

#include "collision/Collision_TileMap.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::WriteScratchFile("map.txt", data, size);
    Collision2D::TileMap map;
    if (!map.ReadInformation(path))
        return 0;
    map.Update(0.3f);
    for (int32_t c = -1; c <= map.GetNumberOfColumns(); ++c)
        for (int32_t r = -1; r <= map.GetNumberOfRows(); ++r)
            if (Collision2D::Cell* cell = map.GetCell(c, r))
                cell->Id();
    return 0;
}
