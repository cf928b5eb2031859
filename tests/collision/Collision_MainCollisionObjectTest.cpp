/*
 * Checks that a collision id packs an index part, a layer and a z value and decodes back to them.
 * It also checks how ResolveIndexPart maps ranges of index parts to a kind and a slot numbered
 * from 1, and that a MainCollisionObject writes only its kind and clears its owner on read.
 */
#include <gtest/gtest.h>

#include "collision/Collision_MainCollisionObject.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;

TEST(CollisionId, EncodesIndexLayerAndZ)
{
    // 34022720 equals 2·2^24 + 7·2^16 + 9536, and the all-maximum case round-trips 65535, 255 and
    // 255 unchanged.
    EXPECT_EQ(EncodeCollisionId(9536, 2, 7), 34022720u);
    uint32_t index = 0;
    uint8_t layer = 0, z = 0;
    DecodeCollisionId(34022720u, index, layer, z);
    EXPECT_EQ(index, 9536u);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(z, 7);

    DecodeCollisionId(EncodeCollisionId(65535, 255, 255), index, layer, z);
    EXPECT_EQ(index, 65535u);
    EXPECT_EQ(layer, 255);
    EXPECT_EQ(z, 255);
}

TEST(CollisionId, IndexPartsResolveToKindAndSlot)
{
    struct Case {
        uint32_t indexPart;
        int32_t kind;
        int32_t slot;
    };
    // Static circles use 536 to 3534 with slot = index minus 535, segments 3536 to 6534 minus
    // 3535, tile maps 8536 to 9534 minus 8535, dynamic objects from 9536 minus 9535, so 65535
    // gives 56000. Values between the ranges resolve to KIND_UNSET.
    const Case cases[] = {
        {0, KIND_UNSET, 0},        {534, KIND_UNSET, 0},
        {535, KIND_UNSET, 0},      {536, KIND_STATIC_CIRCLE, 1},
        {3534, KIND_STATIC_CIRCLE, 2999},
        {3535, KIND_UNSET, 0},     {3536, KIND_STATIC_LINE_SEGMENT, 1},
        {6534, KIND_STATIC_LINE_SEGMENT, 2999},
        {6535, KIND_UNSET, 0},     {6536, KIND_UNSET, 0},
        {7535, KIND_UNSET, 0},     {8534, KIND_UNSET, 0},
        {8535, KIND_UNSET, 0},     {8536, KIND_TILE_MAP, 1},
        {9534, KIND_TILE_MAP, 999},
        {9535, KIND_UNSET, 0},     {9536, KIND_DYNAMIC_OBJECT, 1},
        {65535, KIND_DYNAMIC_OBJECT, 56000},
    };
    for (const Case& c : cases) {
        const IndexPartTarget t = ResolveIndexPart(c.indexPart);
        EXPECT_EQ(t.kind, c.kind) << c.indexPart;
        if (c.kind != KIND_UNSET) {
            EXPECT_EQ(t.slot, c.slot) << c.indexPart;
        }
    }
}

TEST(MainCollisionObject, ReadKeepsKindAndDropsOwner)
{
    MainCollisionObject written;
    written.kind = 3;
    Core::MemoryFile file;
    written.Write(file);
    // The four bytes are the kind alone.
    EXPECT_EQ(file.GetBuffer().GetSize(), 4u);

    MainCollisionObject read;
    // Any non-null address serves as the owner; here it is the file's own, cast, and is only
    // compared.
    read.SetOwner(reinterpret_cast<Quillworks::GameObject*>(&file));
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read.kind, 3);
    EXPECT_EQ(read.GetOwner(), nullptr);

    MainCollisionObject fresh;
    EXPECT_EQ(fresh.kind, KIND_UNSET);
    // The first Read used up the four bytes, so this Read on the same file has nothing left and
    // fails.
    EXPECT_FALSE(fresh.Read(file)); // nothing left to read
}
