/*
 * Checks the binary layout that Core::File writes and reads through MemoryFile and DiskFile.
 * Numbers are little-endian, and strings and arrays carry a 4-byte count first. An object
 * reference is a presence byte, then the class name, then a per-file id, with the object's body
 * added only the first time that id appears. Reading must rebuild shared and cyclic graphs,
 * loading each object once. Malformed bytes must leave the file failed, with later reads giving
 * zeros. The hex helpers let each expected layout be written inline, and DiskFileTest repeats key
 * cases on real files in a temporary folder.
 */
#include "Core_TestObjects.h"

#include "core/Core_DiskFile.h"
#include "core/Core_MemoryFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using CoreTest::Leaf;
using CoreTest::Node;

std::string Hex(const Core::MemoryFile& file)
{
    // The high nibble is printed first, so byte 0xab becomes "ab", and bytes keep their file
    // order.
    static const char digits[] = "0123456789abcdef";
    std::string text;
    const unsigned char* data = file.GetBuffer().GetData();
    for (std::size_t i = 0; i < file.GetBuffer().GetSize(); ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

std::vector<unsigned char> Bytes(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    // Two digits are read per byte, and a trailing odd digit is dropped. An empty string gives no
    // bytes, which the "double from nothing" case relies on.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string HexOf(const std::string& text)
{
    // This gives the raw text bytes with no length in front, so callers prepend the count
    // themselves, for example "0e000000" for the 14 characters of "CoreTest::Leaf".
    Core::MemoryFile file;
    file.Write(text.data(), text.size());
    return Hex(file);
}

TEST(File, ValueLayout)
{
    struct Case {
        const char* what;
        std::function<void(Core::File&)> write;
        std::string hex;
    };
    // 0x01020304u comes out as 04030201, which shows the little-endian order. Each bool takes one
    // byte. All three string forms share one layout: a count of 2, then the bytes, with no
    // terminator. A null Pointer is the single byte 00. An object written directly rather than
    // through a Pointer writes only its body, with no name or id.
    const std::vector<Case> cases = {
        {"int", [](Core::File& f) { f << -2; }, "feffffff"},
        {"unsigned", [](Core::File& f) { f << 0x01020304u; }, "04030201"},
        {"float", [](Core::File& f) { f << 1.0f; }, "0000803f"},
        {"double", [](Core::File& f) { f << 2.0; }, "0000000000000040"},
        {"bool", [](Core::File& f) { f << true << false; }, "0100"},
        {"byte", [](Core::File& f) { f << static_cast<unsigned char>(0xAB); }, "ab"},
        {"empty string", [](Core::File& f) { f << Core::String(); }, "00000000"},
        {"pooled string", [](Core::File& f) { f << Core::String("ab"); }, "020000006162"},
        {"standard string", [](Core::File& f) { f << std::string("ab"); }, "020000006162"},
        {"text", [](Core::File& f) { f << "ab"; }, "020000006162"},
        {"float array", [](Core::File& f) { f << std::vector<float>{1.0f, 2.0f, -2.0f}; },
         "03000000" "0000803f" "00000040" "000000c0"},
        {"null object", [](Core::File& f) { f << Core::Pointer<Leaf>(); }, "00"},
        {"object in place", [](Core::File& f) { Leaf leaf(7); f << leaf; }, "07000000"},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        c.write(file);
        EXPECT_EQ(Hex(file), c.hex) << c.what;
    }
}

TEST(File, ValuesReadBack)
{
    Core::MemoryFile out;
    out << -7 << 4000000000u << 0.25f << -1.5 << true << static_cast<unsigned char>(200) << Core::String("pooled")
        << std::string("standard") << std::vector<float>{3.0f, 4.0f};
    // This second MemoryFile reads from the writer's buffer.
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    int i = 0;
    unsigned int u = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    unsigned char c = 0;
    Core::String pooled;
    std::string standard;
    std::vector<float> floats;
    in >> i >> u >> f >> d >> b >> c >> pooled >> standard >> floats;
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(d, -1.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 200);
    EXPECT_EQ(pooled, "pooled");
    EXPECT_EQ(standard, "standard");
    EXPECT_EQ(floats, (std::vector<float>{3.0f, 4.0f}));
    // A remaining count of zero shows that every written byte was consumed by exactly one read.
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(File, StringReadRules)
{
    struct Case {
        const char* what;
        std::string hex;
        const char* before;
        const char* after;
    };
    // A zero length leaves the previous text as it was. In the second case the length of 5 covers
    // "ab", a zero byte and "cd"; the text stops at the zero and gives "ab" without failing the
    // file.
    const Case cases[] = {
        {"zero length keeps the old text", "00000000", "kept", "kept"},
        {"embedded zero cuts", "05000000" "61620063" "64", "x", "ab"},
        {"plain", "03000000" "616263", "x", "abc"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = Bytes(c.hex);
        Core::MemoryFile pooledIn(bytes.data(), bytes.size());
        Core::String pooled(c.before);
        pooledIn >> pooled;
        EXPECT_EQ(pooled, c.after) << c.what;
        EXPECT_FALSE(pooledIn.Failed()) << c.what;

        // A separate reader over the same bytes checks that std::string follows the same rules as
        // Core::String.
        Core::MemoryFile standardIn(bytes.data(), bytes.size());
        std::string standard(c.before);
        standardIn >> standard;
        EXPECT_EQ(standard, c.after) << c.what;
    }
}

TEST(File, SharedObjectIsWrittenOnceAndReadOnce)
{
    Core::Pointer<Leaf> leaf(new Leaf(5));
    Core::MemoryFile out;
    out << leaf << leaf;
    const std::string name = "0e000000" + HexOf("CoreTest::Leaf");
    // The first write carries presence byte 01, the name, id 1 and the body 05000000. The second
    // write carries only presence, name and id 1, with no body.
    EXPECT_EQ(Hex(out), "01" + name + "01000000" "05000000" + "01" + name + "01000000");

    Leaf::loads = 0;
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    Core::Pointer<Leaf> first;
    Core::Pointer<Leaf> second;
    in >> first >> second;
    EXPECT_FALSE(in.Failed());
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->value, 5);
    // Both Pointers hold the one object that was read, so the count is 2. The load counter shows
    // the body was read only once.
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(Leaf::loads, 1);
}

TEST(File, IdsCountFromOnePerFile)
{
    Core::Pointer<Leaf> a(new Leaf(1));
    Core::Pointer<Leaf> b(new Leaf(2));
    const std::string name = "0e000000" + HexOf("CoreTest::Leaf");
    Core::MemoryFile first;
    first << a << b;
    // Ids follow the order in which objects first appear in a file: a gets 1 and b gets 2.
    EXPECT_EQ(Hex(first), "01" + name + "01000000" "01000000" "01" + name + "02000000" "02000000");
    Core::MemoryFile second;
    second << b;
    // A new file starts numbering again, so b is id 1 here.
    EXPECT_EQ(Hex(second), "01" + name + "01000000" "02000000");
}

TEST(File, NestedAndCyclicReferencesRoundTrip)
{
    // outer -> inner (link), outer -> [inner, leaf, outer] (children);
    // inner -> outer (link back).
    Core::Pointer<Node> outer(new Node("outer"));
    Core::Pointer<Node> inner(new Node("inner"));
    Core::Pointer<Leaf> leaf(new Leaf(9));
    outer->link = inner;
    outer->children = {inner, leaf, outer};
    inner->link = outer;

    Core::MemoryFile out;
    out << outer;
    const std::string nodeName = "0e000000" + HexOf("CoreTest::Node");
    const std::string leafName = "0e000000" + HexOf("CoreTest::Leaf");
    // A Node body is its name as a counted string, then its link, then its children as a count
    // followed by references. Inner is nested in full inside outer's link. In the children list,
    // inner and outer are already known, so they appear as name and id only, while leaf appears
    // for the first time as id 3 with body 9.
    const std::string expected = "01" + nodeName + "01000000" + "05000000" + HexOf("outer") +
                                 // link: inner, first appearance, its body nested here
                                 "01" + nodeName + "02000000" + "05000000" + HexOf("inner") +
                                 "01" + nodeName + "01000000" + // inner's link back: name and id only
                                 "00000000" +                   // inner has no children
                                 // outer's children
                                 "03000000" + "01" + nodeName + "02000000" + "01" + leafName + "03000000" +
                                 "09000000" + "01" + nodeName + "01000000";
    EXPECT_EQ(Hex(out), expected);

    Node::loads = 0;
    Leaf::loads = 0;
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    Core::Pointer<Node> read;
    in >> read;
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_NE(read.Get(), nullptr);
    // Two Nodes and one Leaf are loaded even though five references point to them.
    EXPECT_EQ(Node::loads, 2);
    EXPECT_EQ(Leaf::loads, 1);
    EXPECT_EQ(read->name, "outer");
    Node* readInner = dynamic_cast<Node*>(read->link.Get());
    ASSERT_NE(readInner, nullptr);
    EXPECT_EQ(readInner->name, "inner");
    EXPECT_EQ(readInner->link.Get(), read.Get());
    ASSERT_EQ(read->children.size(), 3u);
    EXPECT_EQ(read->children[0].Get(), readInner);
    EXPECT_EQ(dynamic_cast<Leaf*>(read->children[1].Get())->value, 9);
    EXPECT_EQ(read->children[2].Get(), read.Get());

    // Break the cycles so both graphs are freed.
    readInner->link.Reset();
    read->children.clear();
    inner->link.Reset();
    outer->children.clear();
}

TEST(File, ObjectsFromAFileStartUncounted)
{
    Core::Pointer<Leaf> leaf(new Leaf(3));
    Core::MemoryFile out;
    out << leaf;
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    // ReadObject returns a raw object with a count of zero. The caller must adopt it into a
    // Pointer, which raises the count to 1 and frees the object at scope end.
    Core::Object* raw = in.ReadObject();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->GetRefCount(), 0);
    Core::Pointer<Core::Object> owner(raw);
    EXPECT_EQ(raw->GetRefCount(), 1);
}

// Bytes that are not what a writer produces must fail the read cleanly: no
// huge allocation, no read outside the buffer, a failed file afterwards.
TEST(File, MalformedInputFailsTheRead)
{
    // This is a Leaf reference that stops right after its class name, before any id.
    const std::string leafRef = "01" "0e000000" + HexOf("CoreTest::Leaf");
    struct Case {
        const char* what;
        std::string hex;
        std::function<void(Core::File&)> read;
    };
    // Lengths and counts that exceed the bytes left must be refused before anything is allocated
    // or changed, which is why "old" and the one-element vector survive. An int cut short reads as
    // 0 rather than as a partial value. A reader that calls MarkFailed fails the file just as a
    // bad byte would.
    const std::vector<Case> cases = {
        {"string length 0xFFFFFFFF", "ffffffff" "616263",
         [](Core::File& f) {
             Core::String s("old");
             f >> s;
             EXPECT_EQ(s, "old");
         }},
        {"standard string length 0xFFFFFFFF", "ffffffff",
         [](Core::File& f) {
             std::string s("old");
             f >> s;
             EXPECT_EQ(s, "old");
         }},
        {"string longer than the rest", "10000000" "616263", [](Core::File& f) { Core::String s; f >> s; }},
        {"float count larger than the rest", "ffffff7f" "0000803f",
         [](Core::File& f) {
             std::vector<float> v{1.0f};
             f >> v;
             EXPECT_EQ(v.size(), 1u);
         }},
        {"float count one too many", "02000000" "0000803f", [](Core::File& f) { std::vector<float> v; f >> v; }},
        {"reference count larger than the rest", "ffffffff" "00",
         [](Core::File& f) {
             std::vector<Core::Pointer<Leaf>> v;
             f >> v;
             EXPECT_TRUE(v.empty());
         }},
        {"int cut short", "0102", [](Core::File& f) {
             int i = 5;
             f >> i;
             EXPECT_EQ(i, 0);
         }},
        {"double from nothing", "", [](Core::File& f) { double d; f >> d; }},
        {"unknown class", "01" "05000000" + HexOf("Nope!") + "01000000" "05000000",
         [](Core::File& f) { EXPECT_EQ(f.ReadObject(), nullptr); }},
        {"class name differing in case", "01" "0e000000" + HexOf("coretest::leaf") + "01000000" "05000000",
         [](Core::File& f) { EXPECT_EQ(f.ReadObject(), nullptr); }},
        {"empty class name", "01" "00000000" "01000000", [](Core::File& f) { EXPECT_EQ(f.ReadObject(), nullptr); }},
        {"presence byte neither 0 nor 1", "02", [](Core::File& f) { EXPECT_EQ(f.ReadObject(), nullptr); }},
        {"reference without id", leafRef, [](Core::File& f) { EXPECT_EQ(f.ReadObject(), nullptr); }},
        {"object of the wrong class", leafRef + "01000000" "05000000",
         [](Core::File& f) {
             Core::Pointer<Node> node;
             f >> node;
             EXPECT_EQ(node.Get(), nullptr);
         }},
        {"reader that refuses a value", "05000000" "06000000",
         [](Core::File& f) {
             int i = 0;
             f >> i;
             f.MarkFailed();
         }},
        {"node whose body is cut", "01" "0e000000" + HexOf("CoreTest::Node") + "01000000" "0a000000" "6162",
         [](Core::File& f) { Core::Pointer<Node> node; f >> node; }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = Bytes(c.hex);
        Core::MemoryFile file(bytes.data(), bytes.size());
        c.read(file);
        // Every case must leave the file failed, however it went wrong.
        EXPECT_TRUE(file.Failed()) << c.what;
        // Failure sticks: later reads yield zeros.
        int after = 99;
        file >> after;
        EXPECT_EQ(after, 0) << c.what;
    }
}

// A later reference that names an object already read, but where another
// class is expected, fails the file without destroying that object: its
// first reader may hold it without counting.
TEST(File, WrongClassForAnObjectAlreadyReadLeavesItAlive)
{
    Core::Pointer<Leaf> leaf(new Leaf(5));
    Core::MemoryFile out;
    out << leaf << leaf;
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    // Raw pointers receive the objects, so nothing counts them. Destroying the Leaf on the failed
    // Node read would leave first dangling.
    Leaf* first = nullptr;
    Node* second = nullptr;
    in >> first >> second;
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(second, nullptr);
    ASSERT_NE(first, nullptr);
    // A freed block would be handed to the next object of its size.
    Core::Pointer<Leaf> other(new Leaf(77));
    EXPECT_NE(other.Get(), first);
    EXPECT_EQ(first->value, 5);
    // first was never adopted into a Pointer, so the test frees it by hand.
    delete first;
}

TEST(File, LaterReferencesToAnUnknownIdStayNull)
{
    // Both references name the same unknown class and the same id 7. The second is not resolved to
    // anything from the first, so it stays null too.
    const std::string hex = "01" "05000000" + HexOf("Nope!") + "07000000";
    std::vector<unsigned char> bytes = Bytes(hex + "01" "05000000" + HexOf("Nope!") + "07000000");
    Core::MemoryFile file(bytes.data(), bytes.size());
    EXPECT_EQ(file.ReadObject(), nullptr);
    EXPECT_EQ(file.ReadObject(), nullptr);
    EXPECT_TRUE(file.Failed());
}

TEST(File, DeeplyNestedObjectsAreRefusedWithoutExhaustingTheStack)
{
    // Each node's link is the next node: a well-formed chain, but deeper
    // than any real object graph.
    const int depth = Core::File::kMaxObjectDepth + 50;
    std::string hex;
    for (int i = 1; i <= depth; ++i) {
        char id[9];
        // The id is written little-endian, with only the low 16 bits of i filled in. The ids stay
        // distinct while depth is below 65536.
        std::snprintf(id, sizeof(id), "%02x%02x%02x%02x", i & 0xFF, (i >> 8) & 0xFF, 0, 0);
        // Each level is presence, class name, id, an empty name, and then its link, which is the
        // next node.
        hex += "01" "0e000000" + HexOf("CoreTest::Node") + id + "00000000";
    }
    hex += "00"; // the last link
    for (int i = 0; i < depth; ++i)
        hex += "00000000"; // no children, closing each level
    std::vector<unsigned char> bytes = Bytes(hex);
    Core::MemoryFile file(bytes.data(), bytes.size());
    Core::Pointer<Node> root;
    file >> root;
    EXPECT_TRUE(file.Failed());
    // Unlink the partial chain so it is freed.
    std::vector<Core::Pointer<Core::Object>> chain;
    // Each node is kept alive in chain while its link is cleared. When chain is destroyed at the
    // end, the partly read nodes are freed without any cycle.
    for (Core::Pointer<Core::Object> at = root; at;) {
        chain.push_back(at);
        Node* node = dynamic_cast<Node*>(at.Get());
        at = node->link;
        node->link.Reset();
    }
}

TEST(File, DeepButAllowedNestingReadsBack)
{
    Core::Pointer<Node> root(new Node("0"));
    Node* at = root.Get();
    // This builds a 200-node chain through links, so nesting is 200 levels deep. That depth must
    // stay within kMaxObjectDepth.
    for (int i = 1; i < 200; ++i) {
        Core::Pointer<Node> next(new Node("n"));
        at->link = next;
        at = next.Get();
    }
    Core::MemoryFile out;
    out << root;
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    Core::Pointer<Node> read;
    in >> read;
    EXPECT_FALSE(in.Failed());
    int length = 0;
    for (Core::Object* node = read.Get(); node; node = static_cast<Node*>(node)->link.Get())
        ++length;
    EXPECT_EQ(length, 200);
}

class DiskFileTest : public ::testing::Test {
protected:
    const TempFolder m_folder{"core_diskfile"};
    // Members are initialised in declaration order, so m_folder exists before m_dir reads its
    // path.
    const std::string m_dir = m_folder.Path();
};

TEST_F(DiskFileTest, ObjectGraphRoundTrip)
{
    const std::string path = m_dir + "/graph.bin";
    Core::Pointer<Leaf> shared(new Leaf(11));
    Core::Pointer<Node> node(new Node("n"));
    node->children = {shared, shared};
    {
        // The writer is destroyed at the end of this block, before the same path is opened for
        // reading.
        Core::DiskFile out(path, Core::DiskFile::Writing);
        ASSERT_FALSE(out.Failed());
        // shared is written again after being nested in node, so it appears only as a reference
        // with the id it already has.
        out << node << shared << 3.5f;
        EXPECT_FALSE(out.Failed());
    }
    Core::DiskFile in(path, Core::DiskFile::Reading);
    ASSERT_FALSE(in.Failed());
    Core::Pointer<Node> readNode;
    Core::Pointer<Leaf> readLeaf;
    float f = 0;
    in >> readNode >> readLeaf >> f;
    EXPECT_FALSE(in.Failed());
    ASSERT_NE(readNode.Get(), nullptr);
    ASSERT_EQ(readNode->children.size(), 2u);
    EXPECT_EQ(readNode->children[0].Get(), readLeaf.Get());
    EXPECT_EQ(readNode->children[1].Get(), readLeaf.Get());
    EXPECT_EQ(readLeaf->value, 11);
    EXPECT_EQ(f, 3.5f);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST_F(DiskFileTest, OpeningAndReadingFailures)
{
    {
        Core::DiskFile out(m_dir + "/small.bin", Core::DiskFile::Writing);
        // small.bin holds just two bytes.
        out << static_cast<unsigned char>(1) << static_cast<unsigned char>(2);
    }
    struct Case {
        const char* what;
        std::string path;
        int mode;
        std::function<void(Core::DiskFile&)> read;
    };
    const std::vector<Case> cases = {
        {"missing file", m_dir + "/missing.bin", Core::DiskFile::Reading, nullptr},
        {"unknown mode", m_dir + "/small.bin", 2, nullptr},
        {"negative mode", m_dir + "/small.bin", -1, nullptr},
        {"read past the end", m_dir + "/small.bin", Core::DiskFile::Reading,
         [](Core::DiskFile& f) {
             int value = 7;
             f >> value;
             // Unlike the MemoryFile "int cut short" case, the two bytes that do exist are kept in
             // the value, giving 0x0201, and the file is still marked failed.
             EXPECT_EQ(value, 0x0201);
         }},
        {"string longer than the file", m_dir + "/small.bin", Core::DiskFile::Reading,
         [](Core::DiskFile& f) { Core::String s; f >> s; }},
        {"reading a file opened for writing", m_dir + "/other.bin", Core::DiskFile::Writing,
         [](Core::DiskFile& f) { int value; f >> value; }},
        // Refused at once: opening a FIFO for reading would wait for a writer.
        {"FIFO", m_dir + "/fifo", Core::DiskFile::Reading, nullptr},
        {"folder", m_dir, Core::DiskFile::Reading, nullptr},
    };
    // The FIFO must exist before its case runs. Modes 2 and -1 are neither Reading nor Writing.
    ASSERT_EQ(mkfifo((m_dir + "/fifo").c_str(), 0644), 0);
    for (const Case& c : cases) {
        Core::DiskFile file(c.path, c.mode);
        if (c.read)
            c.read(file);
        EXPECT_TRUE(file.Failed()) << c.what;
    }
}

TEST_F(DiskFileTest, EnginePathWithOtherCaseFindsTheFile)
{
    // The folder is created as "Saves", but the paths below use backslashes and other letter case.
    ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/Saves'").c_str()), 0);
    {
        Core::DiskFile out(m_dir + "\\Saves\\Slot.SAV", Core::DiskFile::Writing);
        ASSERT_FALSE(out.Failed());
        out << 42;
    }
    Core::DiskFile in(m_dir + "\\saves\\slot.sav", Core::DiskFile::Reading);
    ASSERT_FALSE(in.Failed());
    int value = 0;
    in >> value;
    EXPECT_EQ(value, 42);
}

} // namespace
