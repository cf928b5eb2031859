/*
 * Tests the Quillworks state machine against an Owner whose callbacks write to a log and whose
 * conditions count their calls and answer from the go flags. Build makes a two-state machine, A
 * and B, and keeps raw pointers to both states so tests can read their transitions after stepping.
 * Each test drives the machine only through Update, Reset, CloneState, Save and Load, then
 * compares the exact callback order, the current and pending indices, the machine's time and the
 * transitions' accumulated times. The later tests cover nesting, and a save and load round trip
 * whose damaged records must leave the machine untouched.
 */
#include "framework/Quillworks_StateMachine.h"

#include "core/Core_MemoryFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An owner that logs every callback and answers conditions from flags.
struct Owner {
    // Every callback adds one entry, so tests compare the whole sequence and therefore also check
    // the order of exit, enter and update.
    std::vector<std::string> log;
    // go[i] is what Go<i> returns; no condition reads go[3].
    bool go[4] = {false, false, false, false};
    // Counts show which transitions were actually tested: none in an entering update, none while a
    // pending switch runs, none after an earlier transition fires.
    int conditionCalls[4] = {0, 0, 0, 0};

    void EnterA(float) { log.push_back("enter A"); }
    void UpdateA(float) { log.push_back("update A"); }
    void ExitA(float) { log.push_back("exit A"); }
    void EnterB(float) { log.push_back("enter B"); }
    // Return values of callbacks are ignored.
    int UpdateB(float) { log.push_back("update B"); return 7; }
    void ExitB(float) { log.push_back("exit B"); }
    bool Go0(float) { ++conditionCalls[0]; return go[0]; }
    bool Go1(float) { ++conditionCalls[1]; return go[1]; }
    bool Go2(float) { ++conditionCalls[2]; return go[2]; }
};

using Machine = Quillworks::StateMachine<Owner>;
using State = Quillworks::State<Owner>;
using Transition = Quillworks::StateTransition<Owner>;

// The machine owns the states; a and b point into its list and stay valid only while the machine
// lives.
struct Built {
    Core::Pointer<Machine> machine;
    State* a;
    State* b;
};

// Two states, A (index 0) and B (index 1), built the way the game's builders
// build them. A → B on Go0 after `required`, B → A on Go1.
Built Build(Owner* owner, float required = 0.0f, float minimumTimeA = 0.0f, int initial = 0)
{
    // A position in this vector is the index that transition targets and the initial index refer
    // to.
    std::vector<Machine::StatePointer> states(2);
    State* a = new State(minimumTimeA);
    a->SetName("A");
    a->SetOnEnter(&Owner::EnterA);
    a->SetOnUpdate(&Owner::UpdateA);
    a->SetOnExit(&Owner::ExitA);
    // Target 1 is B; `required` is how long Go0 must hold without a break before the transition
    // fires.
    a->GetTransitions().push_back(Transition(1, &Owner::Go0, required));
    states[0] = a;
    State* b = new State(0.0f);
    b->SetName("B");
    b->SetOnEnter(&Owner::EnterB);
    b->SetOnUpdate(&Owner::UpdateB);
    b->SetOnExit(&Owner::ExitB);
    // With no required time, B leaves for A in the first update in which Go1 holds.
    b->GetTransitions().push_back(Transition(0, &Owner::Go1));
    states[1] = b;
    // The owner is passed to every callback; `initial` chooses the state that the first update
    // enters.
    Built built{new Machine(states, initial, 0.0f, owner), a, b};
    built.machine->SetName("AI");
    return built;
}

typedef std::vector<std::string> Log;

} // namespace

TEST(StateMachine, FirstUpdateOnlyEntersAndUpdatesTheInitialState)
{
    Owner owner;
    owner.go[0] = true;
    Built m = Build(&owner);
    m.machine->Update(0.1f);
    EXPECT_EQ(owner.log, (Log{"enter A", "update A"}));
    // The entering update tests no transition, even though go[0] already holds.
    EXPECT_EQ(owner.conditionCalls[0], 0);
    EXPECT_EQ(m.machine->GetCurrentStateIndex(), 0);
    EXPECT_FALSE(m.machine->IsFirstRun());

    // The condition already held: the transition fires in the second update.
    owner.log.clear();
    m.machine->Update(0.1f);
    // The switch and the new state's first update all happen within one Update call.
    EXPECT_EQ(owner.log, (Log{"exit A", "enter B", "update B"}));
    EXPECT_EQ(m.machine->GetCurrentStateIndex(), 1);

    // Reset goes back to the created state without any callback.
    owner.log.clear();
    // Reset takes a dt yet runs no exit or enter, and sets the machine back to first-run mode, so
    // the next Update enters A again.
    m.machine->Reset(0.1f);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(m.machine->GetCurrentStateIndex(), 0);
    EXPECT_TRUE(m.machine->IsFirstRun());
    m.machine->Update(0.1f);
    EXPECT_EQ(owner.log, (Log{"enter A", "update A"}));
}

// Steps of a fixed dt, with the step (1-based, after the first entering
// update) at which A is left for B.
TEST(StateMachine, TransitionTiming)
{
    struct Case {
        const char* what;
        float required;
        float minimumTime;
        float dt;
        std::vector<bool> holds; // condition per step after the first update
        int firesAtStep;         // 0: never within the steps
    };
    // Traced with required 0.5 and dt 0.2: the accumulated time reaches 0.2, 0.4 and then 0.6, and
    // fires on step 3. With a break, steps 1–2 reach 0.4, the false step 3 drops it to 0, and
    // steps 4–6 climb back to 0.6. With minimum time 1.0, four steps of 0.25 first reach it.
    const Case cases[] = {
        {"required 0 fires at once even with dt 0", 0.0f, 0.0f, 0.0f, {true}, 1},
        {"required 0.5 at 0.2 fires on the third step", 0.5f, 0.0f, 0.2f, {true, true, true}, 3},
        {"a break restarts the accumulated time", 0.5f, 0.0f, 0.2f, {true, true, false, true, true, true}, 6},
        {"minimum time 1.0 at 0.25 tests on the fourth step", 0.0f, 1.0f, 0.25f, {true, true, true, true}, 4},
        {"never holding never fires", 0.0f, 0.0f, 0.5f, {false, false, false}, 0},
    };
    for (const Case& c : cases) {
        Owner owner;
        Built m = Build(&owner, c.required, c.minimumTime);
        // The entering update tests no condition, so go[0] is only set for the steps after it.
        m.machine->Update(c.dt);
        int firedAt = 0;
        for (std::size_t step = 0; step < c.holds.size() && firedAt == 0; ++step) {
            owner.go[0] = c.holds[step];
            m.machine->Update(c.dt);
            if (m.machine->GetCurrentStateIndex() == 1)
                firedAt = static_cast<int>(step) + 1;
        }
        EXPECT_EQ(firedAt, c.firesAtStep) << c.what;
        if (firedAt != 0) {
            // A switch sets both the machine's time in state and the source transition's
            // accumulator back to zero.
            EXPECT_EQ(m.machine->GetTime(), 0.0f) << c.what;
            EXPECT_EQ(m.a->GetTransitions()[0].accumulatedTime, 0.0f) << c.what;
        }
    }
}

TEST(StateMachine, FirstTransitionThatFiresWinsAndLaterConditionsAreNotCalled)
{
    Owner owner;
    std::vector<Machine::StatePointer> states(3);
    for (int i = 0; i < 3; ++i)
        states[i] = new State(0.0f);
    states[0]->GetTransitions().push_back(Transition(1, &Owner::Go0));
    states[0]->GetTransitions().push_back(Transition(2, &Owner::Go1));
    Core::Pointer<Machine> machine(new Machine(states, 0, 0.0f, &owner));
    machine->Update(0.1f);
    owner.go[0] = owner.go[1] = true;
    machine->Update(0.1f);
    EXPECT_EQ(machine->GetCurrentStateIndex(), 1);
    // Go0 fired, so the second transition's Go1 is never called.
    EXPECT_EQ(owner.conditionCalls[0], 1);
    EXPECT_EQ(owner.conditionCalls[1], 0);
}

TEST(StateMachine, TransitionToTheCurrentStateReentersIt)
{
    Owner owner;
    std::vector<Machine::StatePointer> states(1);
    State* a = new State(0.0f);
    a->SetOnEnter(&Owner::EnterA);
    a->SetOnUpdate(&Owner::UpdateA);
    a->SetOnExit(&Owner::ExitA);
    // A transition back to its own state, with required 0.3 under a dt of 0.25: 0.25 does not
    // reach it, but 0.5 does, on the second step.
    a->GetTransitions().push_back(Transition(0, &Owner::Go0, 0.3f));
    states[0] = a;
    Core::Pointer<Machine> machine(new Machine(states, 0, 0.0f, &owner));
    machine->Update(0.25f);
    owner.go[0] = true;
    machine->Update(0.25f);
    // The entering update adds no time, so one more step leaves 0.25 in A.
    EXPECT_FLOAT_EQ(machine->GetTime(), 0.25f);
    owner.log.clear();
    machine->Update(0.25f);
    EXPECT_EQ(owner.log, (Log{"exit A", "enter A", "update A"}));
    // Entering the same state again still clears the time in state.
    EXPECT_EQ(machine->GetTime(), 0.0f);
}

TEST(StateMachine, NullOwnerDoesNothingAndCloneKeepsTheSourceOwner)
{
    Owner owner;
    Built lonely = Build(nullptr);
    // With a null owner, Update leaves the machine in first-run mode.
    lonely.machine->Update(0.1f);
    EXPECT_TRUE(lonely.machine->IsFirstRun());
    lonely.machine->Reset(0.1f);

    Built m = Build(&owner);
    m.machine->Update(0.1f);
    // CloneState returns the base type; the clone has its own copies of the states but shares the
    // owner pointer.
    Core::Pointer<Machine> clone(static_cast<Machine*>(m.machine->CloneState()));
    EXPECT_EQ(clone->GetOwner(), &owner);
    EXPECT_NE(clone->GetStates()[0].Get(), m.machine->GetStates()[0].Get());
    EXPECT_EQ(clone->GetStates()[1]->GetName(), "B");

    owner.go[0] = true;
    owner.log.clear();
    // The clone was made after the entering update, so its first Update already tests transitions,
    // while the source machine stays in A.
    clone->Update(0.1f);
    EXPECT_EQ(clone->GetCurrentStateIndex(), 1);
    EXPECT_EQ(m.machine->GetCurrentStateIndex(), 0);
    EXPECT_EQ(owner.log, (Log{"exit A", "enter B", "update B"}));
}

// A machine in a state list is entered, stepped and, on leaving, reset
// instead of exited; it starts from its initial state when entered again.
TEST(StateMachine, NestedMachine)
{
    Owner owner;
    std::vector<Machine::StatePointer> inner(2);
    State* innerA = new State(0.0f);
    innerA->SetOnEnter(&Owner::EnterA);
    innerA->SetOnExit(&Owner::ExitA);
    innerA->GetTransitions().push_back(Transition(1, &Owner::Go2));
    inner[0] = innerA;
    State* innerB = new State(0.0f);
    innerB->SetOnEnter(&Owner::EnterB);
    innerB->SetOnExit(&Owner::ExitB);
    inner[1] = innerB;
    Machine* nested = new Machine(inner, 0, 0.0f, &owner);
    // The nested machine is itself a state of the outer machine, with its own transition and enter
    // and exit callbacks.
    nested->GetTransitions().push_back(Transition(1, &Owner::Go1));
    nested->SetOnEnter([](Owner* o, float) { o->log.push_back("enter nested"); });
    nested->SetOnExit([](Owner* o, float) { o->log.push_back("exit nested"); });

    std::vector<Machine::StatePointer> outer(2);
    outer[0] = nested;
    State* other = new State(0.0f);
    other->GetTransitions().push_back(Transition(0, &Owner::Go0));
    outer[1] = other;
    Core::Pointer<Machine> machine(new Machine(outer, 0, 0.0f, &owner));

    machine->Update(0.1f);
    // Entering the nested machine runs its own enter first, then enters its initial inner state,
    // all in the same update.
    EXPECT_EQ(owner.log, (Log{"enter nested", "enter A"}));
    owner.go[2] = true;
    machine->Update(0.1f);
    EXPECT_EQ(nested->GetCurrentStateIndex(), 1);
    owner.go[2] = false;

    owner.log.clear();
    owner.go[1] = true;
    // Leaving the nested machine for `other` logs nothing: neither its exit nor inner B's exit
    // runs, and it is reset to inner A in first-run mode.
    machine->Update(0.1f);
    EXPECT_EQ(machine->GetCurrentStateIndex(), 1);
    EXPECT_TRUE(owner.log.empty()) << owner.log.front();
    EXPECT_EQ(nested->GetCurrentStateIndex(), 0);
    EXPECT_TRUE(nested->IsFirstRun());

    owner.go[1] = false;
    owner.go[0] = true;
    machine->Update(0.1f);
    // Coming back enters the nested machine fresh, at inner A.
    EXPECT_EQ(owner.log, (Log{"enter nested", "enter A"}));
}

// Save and load into a freshly built machine restore everything the record
// holds; Load runs no callback, and a pending switch then skips transitions.
TEST(StateMachine, SaveAndLoadRestoreTheMachine)
{
    Owner owner;
    Built m = Build(&owner, 1.0f);
    m.machine->Update(0.2f);
    owner.go[0] = true;
    m.machine->Update(0.2f);
    m.machine->Update(0.2f);
    // Required 1.0 at dt 0.2: two steps after the entering update accumulate 0.4, so A still
    // holds.
    ASSERT_EQ(m.machine->GetCurrentStateIndex(), 0);

    // Per the record order below, the 17 trailing bytes are time, current, pending and initial as
    // four 4-byte values plus a one-byte first-run flag.
    Core::MemoryFile file;
    m.machine->Save(&file);
    // Two states of one transition each: 2 × (12 + 4 + 1 + 4) + 17 bytes.
    EXPECT_EQ(file.GetBuffer().GetSize(), 2u * 21u + 17u);

    Owner other;
    Built fresh = Build(&other, 1.0f);
    // Callbacks and conditions come from Build, not from the record; Load only restores indices,
    // times, names and accumulators.
    fresh.machine->Load(&file);
    EXPECT_FALSE(file.Failed());
    EXPECT_TRUE(other.log.empty());
    EXPECT_EQ(fresh.machine->GetCurrentStateIndex(), 0);
    EXPECT_FLOAT_EQ(fresh.machine->GetTime(), 0.4f);
    EXPECT_FALSE(fresh.machine->IsFirstRun());
    EXPECT_FLOAT_EQ(fresh.a->GetTransitions()[0].accumulatedTime, 0.4f);

    // Stepping both gives the same course.
    other.go[0] = true;
    // From 0.4, three more steps of 0.2 reach 1.0 and fire, and both machines must switch in the
    // same step.
    for (int i = 0; i < 4; ++i) {
        m.machine->Update(0.2f);
        fresh.machine->Update(0.2f);
        EXPECT_EQ(fresh.machine->GetCurrentStateIndex(), m.machine->GetCurrentStateIndex()) << i;
        EXPECT_FLOAT_EQ(fresh.machine->GetTime(), m.machine->GetTime()) << i;
    }
}

// A hand-written record with pending index 1: the next Update switches to B without testing any
// condition, and it leaves A's accumulated 0.5 as it was, unlike a fired transition.
TEST(StateMachine, PendingSwitchFromALoadedRecordKeepsAccumulatedTimes)
{
    Owner owner;
    Built m = Build(&owner, 1.0f);
    Core::MemoryFile file;
    // A: transition (1, required 1, accumulated 0.5), name, minimum time.
    file << 1 << 1.0f << 0.5f << Core::String("A") << 0.0f;
    file << 0 << 0.0f << 0.0f << Core::String("B") << 0.0f;
    // time, current A, pending B, initial A, not first run.
    file << 0.3f << 0 << 1 << 0 << false;
    m.machine->Load(&file);
    ASSERT_FALSE(file.Failed());
    // -1 means no pending switch.
    EXPECT_EQ(m.machine->GetPendingStateIndex(), 1);

    m.machine->Update(0.1f);
    EXPECT_EQ(owner.log, (Log{"exit A", "enter B", "update B"}));
    EXPECT_EQ(owner.conditionCalls[0], 0);
    EXPECT_EQ(m.machine->GetPendingStateIndex(), -1);
    EXPECT_FLOAT_EQ(m.a->GetTransitions()[0].accumulatedTime, 0.5f);
}

// A record naming a state outside the list, or cut short, fails the file
// and leaves the machine as it was.
TEST(StateMachine, DamagedRecordsAreRefused)
{
    struct Case {
        const char* what;
        int targetA, current, pending, initial;
        bool cut;
    };
    const Case cases[] = {
        {"current past the end", 1, 2, -1, 0, false},
        {"negative current", 1, -1, -1, 0, false},
        {"pending past the end", 1, 0, 2, 0, false},
        {"pending below -1", 1, 0, -2, 0, false},
        {"initial past the end", 1, 0, -1, 5, false},
        {"transition target past the end", 9, 0, -1, 0, false},
        {"record cut short", 1, 1, -1, 0, true},
    };
    for (const Case& c : cases) {
        Owner owner;
        Built m = Build(&owner, 1.0f);
        // Setup leaves the machine in A with time 0.2, accumulator 0.2 and three log entries:
        // enter A and two updates of A.
        m.machine->Update(0.2f);
        owner.go[0] = true;
        m.machine->Update(0.2f);

        Core::MemoryFile file;
        // Every value differs from the machine's own state (name X, accumulator 0.9, time 0.7), so
        // a partial apply would show in the checks below.
        file << c.targetA << 1.0f << 0.9f << Core::String("X") << 0.0f;
        file << 0 << 0.0f << 0.0f << Core::String("Y") << 0.0f;
        file << 0.7f << c.current << c.pending << c.initial;
        // The cut record ends before the first-run flag.
        if (!c.cut)
            file << true;
        m.machine->Load(&file);
        // Each check below must still hold after the failed Load, so nothing is applied unless the
        // whole record reads and every index is in range.
        EXPECT_TRUE(file.Failed()) << c.what;
        EXPECT_EQ(m.machine->GetCurrentStateIndex(), 0) << c.what;
        EXPECT_EQ(m.machine->GetPendingStateIndex(), -1) << c.what;
        EXPECT_EQ(m.machine->GetInitialStateIndex(), 0) << c.what;
        EXPECT_FLOAT_EQ(m.machine->GetTime(), 0.2f) << c.what;
        EXPECT_FALSE(m.machine->IsFirstRun()) << c.what;
        EXPECT_EQ(m.a->GetTransitions()[0].target, 1) << c.what;
        EXPECT_FLOAT_EQ(m.a->GetTransitions()[0].accumulatedTime, 0.2f) << c.what;
        EXPECT_EQ(m.a->GetName(), "A") << c.what;
        EXPECT_EQ(owner.log.size(), 3u) << c.what;
    }
}
