/*
 * Checks that Core::CreateObject builds objects from registered class names. The name must match
 * exactly, including case. The returned object starts with a reference count of zero until a
 * Pointer adopts it. When one name is registered twice, the first registration is the one used.
 */
#include "Core_TestObjects.h"

#include "core/Core_ClassRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Core_TestObjects.cpp registers a second factory under "CoreTest::Leaf"
// after the real one, and a plain object under "CoreTest::LeafX".

TEST(ClassRegistry, CreatesRegisteredClassesByName)
{
    const char* const names[] = {"CoreTest::Leaf", "CoreTest::Node"};
    for (const char* name : names) {
        // Adopting the new object into a Pointer raises its count to 1 and frees it when the loop
        // iteration ends.
        Core::Pointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
        EXPECT_EQ(object->GetRefCount(), 1);
        // The very text of the registration record.
        EXPECT_EQ(object->GetClassName(), Core::ClassRegistry::Find(name)->name) << name;
    }
    // A raw result is not owned by anything and has a count of zero, so the test must delete it
    // itself.
    Core::Object* leaf = Core::CreateObject("CoreTest::Leaf");
    EXPECT_NE(dynamic_cast<CoreTest::Leaf*>(leaf), nullptr);
    EXPECT_EQ(leaf->GetRefCount(), 0);
    delete leaf;
}

TEST(ClassRegistry, LookupIsExactAndCaseSensitive)
{
    // These are near misses: other case, a shorter prefix, a trailing space and the empty name.
    // Any form of partial or case-folded matching would turn one of them into a hit.
    const char* const unknown[] = {
        "coretest::leaf", "CoreTest::LEAF", "CoreTest::Lea", "CoreTest::Leaf ", "",
    };
    for (const char* name : unknown)
        EXPECT_EQ(Core::CreateObject(name), nullptr) << "'" << name << "'";
    EXPECT_EQ(Core::CreateObject(nullptr), nullptr);
}

TEST(ClassRegistry, FirstRegistrationOfANameStays)
{
    Core::Pointer<Core::Object> object(Core::CreateObject("CoreTest::Leaf"));
    EXPECT_NE(dynamic_cast<CoreTest::Leaf*>(object.Get()), nullptr);
    // LeafX builds an object that is not a Leaf, so "CoreTest::Leaf" is not matched as a prefix of
    // another name.
    Core::Pointer<Core::Object> prefixed(Core::CreateObject("CoreTest::LeafX"));
    ASSERT_NE(prefixed.Get(), nullptr);
    EXPECT_EQ(dynamic_cast<CoreTest::Leaf*>(prefixed.Get()), nullptr);
}

} // namespace
