/*
 * Tests the intrusive count that Core::Object keeps and Core::Pointer drives: a new object starts
 * at zero, each pointer holding it adds one, and the release that reaches zero deletes it. Tracked
 * appends its name to a caller-owned log when it is destroyed, so each test sees whether and when
 * deletion happened. Object's default virtuals and its static script-push hook are checked too.
 * The hook is set back to null after use, so no pusher stays installed for other tests.
 */
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its destruction, and what a watched object's count was then.
class Tracked : public Core::Object {
public:
    // The log must outlive the object, since the destructor writes to it.
    explicit Tracked(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~Tracked() override { m_log->push_back(m_name); }

    Core::Object* watched = nullptr;
    Core::Pointer<Tracked>* holder = nullptr;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(Pointer, LastReleaseDeletesAndOnlyThen)
{
    std::vector<std::string> log;
    Tracked* a = new Tracked(&log, "a");
    EXPECT_EQ(a->GetRefCount(), 0);
    {
        Core::Pointer<Tracked> p(a);
        EXPECT_EQ(a->GetRefCount(), 1);
        {
            Core::Pointer<Tracked> q(p);
            EXPECT_EQ(a->GetRefCount(), 2);
        }
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(Pointer, AssigningTheSameObjectKeepsTheCount)
{
    std::vector<std::string> log;
    Core::Pointer<Tracked> p(new Tracked(&log, "a"));
    Core::Pointer<Tracked> q(p);
    Core::Pointer<Tracked>& self = p;

    // All three assignments rebind p to the object it already holds: through itself, through
    // another pointer and through a raw pointer. The count stays at 2 and nothing is deleted.
    p = self;
    EXPECT_EQ(p->GetRefCount(), 2);
    p = q;
    EXPECT_EQ(p->GetRefCount(), 2);
    p = q.Get();
    EXPECT_EQ(p->GetRefCount(), 2);
    EXPECT_TRUE(log.empty());
}

TEST(Pointer, NewObjectGainsItsReferenceBeforeTheOldOneDies)
{
    std::vector<std::string> log;
    int countOfB = -1;
    bool holderHeldA = true;
    {
        class Probe : public Tracked {
        public:
            Probe(std::vector<std::string>* log, int* count, bool* held) : Tracked(log, "a"), m_count(count), m_held(held) {}
            // Runs inside the assignment below, when holder drops the last reference to this
            // object, so it records the pointer's state partway through that assignment.
            ~Probe() override
            {
                *m_count = watched->GetRefCount();
                *m_held = holder->Get() == this;
            }
            int* m_count;
            bool* m_held;
        };
        Tracked* b = new Tracked(&log, "b");
        Core::Pointer<Tracked> holdsB(b);
        Probe* a = new Probe(&log, &countOfB, &holderHeldA);
        Core::Pointer<Tracked> holder(a);
        a->watched = b;
        a->holder = &holder;
        // holder is a's only reference, so this assignment deletes a.
        holder = holdsB;
    }
    // A count of 2 means b had already gained holder's reference before a was deleted; false means
    // holder already pointed at b by then.
    EXPECT_EQ(countOfB, 2);
    EXPECT_FALSE(holderHeldA);
}

TEST(Pointer, NullPointerOperationsDoNothing)
{
    Core::Pointer<Tracked> empty;
    Core::Pointer<Tracked> copy(empty);
    Core::Pointer<Tracked> assigned;
    assigned = empty;
    assigned = nullptr;
    copy.Reset();
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_FALSE(copy != nullptr);
    EXPECT_FALSE(static_cast<bool>(assigned));
}

TEST(Pointer, ResetReleasesAndForgets)
{
    std::vector<std::string> log;
    Core::Pointer<Tracked> p(new Tracked(&log, "a"));
    p.Reset();
    EXPECT_EQ(p.Get(), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    p.Reset();
    EXPECT_EQ(log.size(), 1u);
}

TEST(Pointer, ConvertsToPointerOfBase)
{
    std::vector<std::string> log;
    Core::Pointer<Tracked> derived(new Tracked(&log, "a"));
    // Both pointers share the one count in the object, so releasing the derived pointer leaves the
    // object alive until the base pointer lets go.
    Core::Pointer<Core::Object> base(derived);
    EXPECT_EQ(derived->GetRefCount(), 2);
    derived.Reset();
    EXPECT_TRUE(log.empty());
    base.Reset();
    EXPECT_EQ(log.size(), 1u);
}

// A copy or an assignment does not take over the source's holders: each object keeps its own
// count.
TEST(Object, CopyStartsWithCountZero)
{
    Core::Object original;
    original.AddRef();
    original.AddRef();
    Core::Object copy(original);
    EXPECT_EQ(copy.GetRefCount(), 0);
    Core::Object assigned;
    assigned = original;
    EXPECT_EQ(assigned.GetRefCount(), 0);
    EXPECT_EQ(original.GetRefCount(), 2);
}

TEST(Object, ReleaseDeletesOnlyWhenTheCountReachesZero)
{
    std::vector<std::string> log;
    Tracked* a = new Tracked(&log, "a");
    a->AddRef();
    a->AddRef();
    a->Release();
    EXPECT_TRUE(log.empty());
    a->Release();
    EXPECT_EQ(log.size(), 1u);
}

TEST(Object, DefaultOperations)
{
    Core::Object object;
    EXPECT_EQ(object.GetScript(), nullptr);
    EXPECT_STREQ(object.GetClassName(), "Object");
    EXPECT_EQ(object.GetSize(), static_cast<int>(sizeof(Core::Object)));
    // Clone returns a new object at count zero; wrapping it in a Pointer raises the count to 1 and
    // deletes the clone at the end of the test.
    Core::Pointer<Core::Object> clone(object.Clone());
    ASSERT_NE(clone.Get(), nullptr);
    EXPECT_NE(clone.Get(), &object);
    EXPECT_EQ(clone->GetRefCount(), 1);
    EXPECT_STREQ(clone->GetClassName(), "Object");
}

struct PushRecord {
    lua_State* state = nullptr;
    Core::Object* object = nullptr;
    std::string metatable;
};
PushRecord g_push;

void RecordPush(lua_State* state, Core::Object* object, const char* metatable)
{
    g_push.state = state;
    g_push.object = object;
    g_push.metatable = metatable;
}

TEST(Object, PushToScriptGoesThroughTheInstalledPusherWithTheObjectMetatable)
{
    Core::Object object;
    // RecordPush only stores the state, so any distinct address is enough to check that it is
    // passed through.
    lua_State* fakeState = reinterpret_cast<lua_State*>(&g_push);
    object.PushToScript(fakeState); // no pusher installed: nothing happens
    EXPECT_EQ(g_push.object, nullptr);

    Core::Object::SetScriptPushFunction(&RecordPush);
    object.PushToScript(fakeState);
    Core::Object::SetScriptPushFunction(nullptr);

    EXPECT_EQ(g_push.state, fakeState);
    EXPECT_EQ(g_push.object, &object);
    EXPECT_EQ(g_push.metatable, "Object");
}

} // namespace
