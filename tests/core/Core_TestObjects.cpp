#include "Core_TestObjects.h"

#include "core/Core_ClassRegistry.h"

namespace CoreTest {

int Leaf::loads = 0;
int Node::loads = 0;

void Leaf::Save(Core::File* file) { *file << value; }

void Leaf::Load(Core::File* file)
{
    ++loads;
    *file >> value;
}

void Node::Save(Core::File* file) { *file << name << link << children; }

void Node::Load(Core::File* file)
{
    ++loads;
    *file >> name >> link >> children;
}

} // namespace CoreTest

QUILL_REGISTER_CLASS(CoreTest::Leaf, "CoreTest::Leaf")
QUILL_REGISTER_CLASS(CoreTest::Node, "CoreTest::Node")

namespace {

Core::Object* MakePlainObject() { return new Core::Object(); }

// Registered after the real one (same file, so in this order): ignored.
const Core::ClassRegistry::Register s_duplicateLeaf("CoreTest::Leaf", &MakePlainObject);
// Shares a prefix with a registered name.
const Core::ClassRegistry::Register s_prefixed("CoreTest::LeafX", &MakePlainObject);

} // namespace
