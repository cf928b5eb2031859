// Components: blocks of an object's bytes with their previous and saved
// copies, the per-object manager and the entries the network layer keeps.
#include <gtest/gtest.h>

#include "core/Core_Pointer.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_QuillComponent.h"
#include "framework/Quillworks_QuillComponentManager.h"
#include "framework/Quillworks_QuillObjectComponent.h"

#include <cstdint>
#include <functional>

using namespace Quillworks;

namespace {

// Two 32-bit fields, 8 bytes. In the first test, each component covers the whole block.
struct Block {
    std::int32_t a;
    std::int32_t b;
};

// Each row starts from live {1, 2} with copies taken, runs its steps and
// checks the live bytes and whether a change shows.
TEST(QuillComponent, CopiesFollowEachOperation)
{
    const struct {
        const char* what;
        std::function<void(QuillComponent&, Block&)> steps;
        Block live;
        bool changed;
    } kRows[] = {
        {"fresh", [](QuillComponent&, Block&) {}, {1, 2}, false},
        {"live bytes written", [](QuillComponent&, Block& live) { live.a = 7; }, {7, 2}, true},
        {"set from a buffer",
         [](QuillComponent& c, Block&) {
             const Block incoming = {5, 6};
             // SetFrom writes the buffer into the live bytes and into the copies as well. So {5,
             // 6} does not show as a change.
             c.SetFrom(&incoming);
         },
         {5, 6}, false},
        {"commit",
         [](QuillComponent& c, Block& live) {
             live.a = 9;
             c.Commit();
         },
         {9, 2}, false},
        {"revert goes to the previous copy",
         [](QuillComponent& c, Block& live) {
             live.b = 8;
             c.Revert();
         },
         {1, 2}, false},
        {"restore after a revert gives the bytes the revert saved",
         [](QuillComponent& c, Block& live) {
             live.b = 8;
             c.Revert();
             // Revert keeps the live {1, 8} before going back to {1, 2}. Restore then brings {1,
             // 8} back, which differs from the previous copy, so a change shows.
             c.Restore();
         },
         {1, 8}, true},
        {"restore goes to the last commit",
         [](QuillComponent& c, Block& live) {
             live.a = 3;
             c.Commit();
             live.a = 4;
             c.Restore();
         },
         {3, 2}, false},
        {"a null buffer changes nothing",
         [](QuillComponent& c, Block& live) {
             c.SetFrom(nullptr);
             c.CopyTo(nullptr);
             // Writing 1 again leaves the bytes equal to the copies, so the null calls are the
             // only other steps and nothing shows as changed.
             live.a = 1;
         },
         {1, 2}, false},
    };
    for (const auto& row : kRows) {
        // A new block and component for each row, so no row sees another row's changes. Passing
        // true gives the component a previous copy and a saved copy, both taken from {1, 2}.
        Block live = {1, 2};
        QuillComponent component(&live, sizeof live, true, 42);
        row.steps(component, live);
        EXPECT_EQ(live.a, row.live.a) << row.what;
        EXPECT_EQ(live.b, row.live.b) << row.what;
        EXPECT_EQ(component.HasChanged(), row.changed) << row.what;
    }
}

TEST(QuillComponent, WithoutCopiesOnlyTheLiveBytesMove)
{
    Block live = {1, 2};
    // Passing false gives no copies, so Commit, Revert and Restore leave the live bytes alone.
    // CopyTo and SetFrom still move data. The index stays 0 until a manager assigns one.
    QuillComponent component(&live, sizeof live, false, 3);
    EXPECT_EQ(component.GetSize(), static_cast<int>(sizeof live));
    EXPECT_EQ(component.GetValue(), 3u);
    EXPECT_EQ(component.GetIndex(), 0u);
    live.a = 10;
    EXPECT_FALSE(component.HasChanged()) << "no copy to compare with";
    component.Commit();
    component.Revert();
    component.Restore();
    EXPECT_EQ(live.a, 10);
    Block out = {};
    component.CopyTo(&out);
    EXPECT_EQ(out.a, 10);
    const Block incoming = {4, 5};
    component.SetFrom(&incoming);
    EXPECT_EQ(live.b, 5);

    // No block: nothing to copy, nothing read or written.
    QuillComponent empty(nullptr, 64, true, 0);
    EXPECT_EQ(empty.GetSize(), 0);
    empty.SetFrom(&incoming);
    empty.Commit();
    empty.Revert();
    empty.Restore();
    EXPECT_FALSE(empty.HasChanged());
}

// The manager and an object's entry keep each block of bytes once.
TEST(QuillComponent, ManagersAndEntriesKeepEachBlockOnce)
{
    Block first = {};
    Block second = {};
    Core::Pointer<QuillComponent> a(new QuillComponent(&first, sizeof first, false, 0));
    // This component starts at the same address as `a`, with another size and copies. Both the
    // manager and the entry refuse it, so a block is known by where it starts.
    Core::Pointer<QuillComponent> sameBytes(new QuillComponent(&first, 4, true, 1));
    Core::Pointer<QuillComponent> b(new QuillComponent(&second.b, 4, false, 2));

    QuillComponentManager manager;
    Core::Pointer<GameObject> object(new GameObject());
    QuillObjectComponent entry(object.Get());
    const struct {
        QuillComponent* component;
        bool added;
        std::size_t count;
        std::uint32_t index;
        std::uint32_t totalSize;
    } kRows[] = {
        {a.Get(), true, 1, 0, 8},
        {sameBytes.Get(), false, 1, 0, 8},
        {b.Get(), true, 2, 1, 12},
        {a.Get(), false, 2, 0, 12},
        {nullptr, false, 2, 0, 12},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(manager.AddComponent(row.component), row.added);
        EXPECT_EQ(manager.GetCount(), row.count);
        if (row.component && row.added) {
            EXPECT_EQ(row.component->GetIndex(), row.index);
        }
        EXPECT_EQ(entry.AddComponent(row.component), row.added);
        EXPECT_EQ(entry.GetCount(), row.count);
        EXPECT_EQ(entry.GetTotalSize(), row.totalSize);
    }
    EXPECT_EQ(sameBytes->GetIndex(), 0u) << "a refused component keeps its index";
    EXPECT_EQ(entry.GetObject(), object.Get());
    // GetComponents returns a copy, so clearing it leaves the manager's two entries in place.
    QuillComponentManager::Components copy = manager.GetComponents();
    copy.clear();
    EXPECT_EQ(manager.GetCount(), 2u) << "the list handed out is a copy";
}

TEST(QuillComponent, AGameObjectGetsAFreshManagerEachTime)
{
    Core::Pointer<GameObject> object(new GameObject());
    EXPECT_EQ(object->GetComponentManager(), nullptr);
    // No game, so this side hosts nothing.
    EXPECT_FALSE(object->CreateComponentManager(0));
    QuillComponentManager* first = object->GetComponentManager();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCount(), 0u);
    Block live = {};
    first->AddComponent(new QuillComponent(&live, sizeof live, false, 0));
    // Each call replaces the manager. The component added to the first one is not carried into the
    // new manager, which starts empty.
    object->CreateComponentManager(0);
    ASSERT_NE(object->GetComponentManager(), nullptr);
    EXPECT_EQ(object->GetComponentManager()->GetCount(), 0u);
}

} // namespace
