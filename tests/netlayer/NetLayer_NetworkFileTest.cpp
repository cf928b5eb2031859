// Object payloads: a game object written by class name comes back with its
// creation record; anything else a peer could name is refused.
#include <gtest/gtest.h>

#include <string>

#include "core/Core_ClassRegistry.h"
#include "core/Core_Pointer.h"
#include "framework/Quillworks_GameObject.h"
#include "netlayer/NetLayer_NetworkFile.h"

namespace NetFileTest {

// A registered class that is not a game object.
class PlainThing : public Core::Object {
public:
    // Registered under a class name but derived only from Core::Object, so a reader can build it
    // from a received name and must then refuse it. s_live counts live instances so the test can
    // see that a refused one was freed.
    const char* GetClassName() const override;
    static int s_live;
    PlainThing() { ++s_live; }
    ~PlainThing() override { --s_live; }
};
int PlainThing::s_live = 0;

} // namespace NetFileTest

// Registration makes this name resolvable, which is what separates the first refused case from the
// unregistered "NoSuchClass" one.
QUILL_REGISTER_CLASS(NetFileTest::PlainThing, "NetFileTest::PlainThing")

using Quillworks::GameObject;
using Quillworks::NetworkFile;

namespace {

NetworkFile Received(const NetworkFile& sent, std::size_t cut = 0)
{
    // Copies what was written into a new file for reading and drops the last `cut` bytes, so a
    // record can be made to arrive short.
    return NetworkFile(sent.GetWrittenBytes(), sent.GetWrittenSize() - cut);
}

} // namespace

TEST(NetworkFile, GameObjectsComeBackWithTheirCreationRecord)
{
    Core::Pointer<GameObject> object(new GameObject());
    object->SetName("crate");
    object->SetPosition(12.0f, -3.0f);
    object->SetNetworkIdentity(new Quillworks::NetObjectID(2, 9));
    NetworkFile out;
    out.WriteNetworkObject(object.Get());
    // A null object is written as a record of its own and read back below as nullptr.
    out.WriteNetworkObject(nullptr);

    NetworkFile in = Received(out);
    Core::Pointer<Core::Object> read(in.ReadObject());
    GameObject* copy = dynamic_cast<GameObject*>(read.Get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("crate", std::string(copy->GetName().c_str()));
    EXPECT_FLOAT_EQ(12.0f, copy->GetPositionX());
    ASSERT_TRUE(copy->IsNetworkObject());
    EXPECT_EQ(9, copy->GetNetworkIdentity()->GetID());
    EXPECT_EQ(nullptr, copy->GetNetworkStream()) << "the stream is set only during the load";
    EXPECT_EQ(nullptr, in.ReadObject());
    EXPECT_FALSE(in.Failed());
    // Nothing left over means the two records were consumed exactly, with no bytes skipped or left
    // behind.
    EXPECT_EQ(0u, in.GetRemaining());
}

TEST(NetworkFile, OtherClassesAndDamagedRecordsAreRefused)
{
    struct Case {
        const char* what;
        std::string className;
        std::size_t cut;
    };
    const Case cases[] = {
        {"a registered class that is not a game object", "NetFileTest::PlainThing", 0},
        {"a class nobody registered", "NoSuchClass", 0},
        {"a creation record cut short", "Quillworks::GameObject", 5},
    };
    for (const Case& c : cases) {
        NetworkFile out;
        // Builds the record by hand: a true flag and a class name, then a game object's own saved
        // body. Across the cases only the name or the length differs.
        out << true << Core::String(c.className.c_str());
        Core::Pointer<GameObject> object(new GameObject());
        object->NetworkSave(&out);
        NetworkFile in = Received(out, c.cut);
        EXPECT_EQ(nullptr, in.ReadObject()) << c.what;
        EXPECT_TRUE(in.Failed()) << c.what;
    }
    EXPECT_EQ(0, NetFileTest::PlainThing::s_live) << "the refused object was freed";

    // A class-name length far beyond the bytes received.
    NetworkFile out;
    // A name length of 0x7FFFFFFF with no name bytes after it. The reader must report failure
    // rather than try to read that far.
    out << true << 0x7FFFFFFFu;
    NetworkFile in = Received(out);
    EXPECT_EQ(nullptr, in.ReadObject());
    EXPECT_TRUE(in.Failed());
}
