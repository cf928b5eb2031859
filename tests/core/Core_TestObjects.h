#ifndef QUILL_TESTS_CORE_TESTOBJECTS_H
#define QUILL_TESTS_CORE_TESTOBJECTS_H

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"

#include <vector>

namespace CoreTest {

// Registered as "CoreTest::Leaf": one int.
class Leaf : public Core::Object {
public:
    Leaf() {}
    explicit Leaf(int v) : value(v) {}
    Core::Object* Clone() const override { return new Leaf(*this); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(Leaf)); }

    int value = 0;
    static int loads;
};

// Registered as "CoreTest::Node": a name, one link and a list of children,
// so graphs with shared and cyclic references can be built.
class Node : public Core::Object {
public:
    Node() {}
    explicit Node(const char* n) : name(n) {}
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;

    Core::String name;
    Core::Pointer<Core::Object> link;
    std::vector<Core::Pointer<Core::Object>> children;
    static int loads;
};

} // namespace CoreTest

#endif
