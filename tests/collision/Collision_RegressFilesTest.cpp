#include "RegressFiles.h"

#include "collision/Collision_FileIO.h"
#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_Records.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_MemoryFile.h"

namespace {

using namespace Collision2D;

// The first byte chose the reader when these were found; the data starts
// after it.
bool ReadGrid(const std::vector<unsigned char>& bytes)
{
    Core::MemoryFile file(bytes.data() + 1, bytes.size() - 1);
    CollisionGrid grid;
    return grid.Read(file);
}

bool ReadLayer(const std::vector<unsigned char>& bytes)
{
    Core::MemoryFile file(bytes.data() + 1, bytes.size() - 1);
    CollisionLayer layer{CollisionLayer::ForReading()};
    return layer.Read(file);
}

bool ReadTileMap(const std::vector<unsigned char>&)
{
    TileMap map;
    return map.ReadInformation(std::string(QUILL_REGRESS_DIR) + "/tilemap_text/timeout-16M-cells.txt");
}

TEST(CollisionRegressFiles, DamagedFilesAreRefusedCleanly)
{
    const RegressFiles::Case cases[] = {
        // 46 bytes asking for 4 M cells.
        {"collision_parts/huge-alloc-grid-4M-cells.bin", ReadGrid, false},
        // 56000 free slots, each looked up in the free list.
        {"collision_layer/timeout-quadratic-free-slots.bin", ReadLayer, false},
        // 52 bytes asking for 16 M cells.
        {"tilemap_text/timeout-16M-cells.txt", ReadTileMap, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
}

// Results whose every record asks for the most empty nested slots: each
// record is a few dozen bytes, the slots it asks for some megabytes.
TEST(CollisionRegressFiles, SavedResultSlotsAreBoundedByTheFile)
{
    DGEO_C greedy;
    greedy.buffer_LineSegments = int32_t(FileIO::kMaxRecordSlots);
    greedy.buffer_Circles = int32_t(FileIO::kMaxRecordSlots);
    Core::MemoryFile record;
    greedy.Write(record);
    const std::size_t recordBytes = record.GetBuffer().GetSize();
    const unsigned char* recordData = record.GetBuffer().GetData();

    const uint32_t records = FileIO::kMaxRecordSlots - 1;
    Core::MemoryFile file;
    auto list = [&](uint32_t slots, uint32_t used) {
        FileIO::PutU32(file, slots);
        FileIO::PutU32(file, used);
    };
    list(1, 0);
    list(records + 1, records);
    for (uint32_t i = 0; i < records; ++i)
        file.Write(recordData, recordBytes);
    list(1, 0);
    list(1, 0);
    list(1, 0);
    FileIO::PutU32(file, 5);
    FileIO::PutU32(file, 20);

    const double start = RegressFiles::ThreadCpuSeconds();
    CollisionResults results;
    RegressFiles::AllocationCeiling ceiling(RegressFiles::kAllocationSlack + file.GetBuffer().GetSize() * 64);
    EXPECT_FALSE(results.Read(file));
    EXPECT_LT(RegressFiles::ThreadCpuSeconds() - start, RegressFiles::kCpuSecondsPerFile);

    // The same records with ordinary buffers read.
    DGEO_C plain;
    Core::MemoryFile plainRecord;
    plain.Write(plainRecord);
    Core::MemoryFile small;
    FileIO::PutU32(small, 1);
    FileIO::PutU32(small, 0);
    FileIO::PutU32(small, 4);
    FileIO::PutU32(small, 3);
    for (int i = 0; i < 3; ++i)
        small.Write(plainRecord.GetBuffer().GetData(), plainRecord.GetBuffer().GetSize());
    for (int i = 0; i < 3; ++i) {
        FileIO::PutU32(small, 1);
        FileIO::PutU32(small, 0);
    }
    FileIO::PutU32(small, 5);
    FileIO::PutU32(small, 20);
    CollisionResults back;
    EXPECT_TRUE(back.Read(small));
    EXPECT_EQ(back.currentDGEO_CNumber, 3);
}

} // namespace
