#ifndef QUILL_QUILLWORKS_STATEMACHINE_H
#define QUILL_QUILLWORKS_STATEMACHINE_H

#include "core/Core_File.h"
#include "core/Core_Memory.h"
#include "core/Core_MemoryFile.h"
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Quillworks {

// One way out of a state: when `condition` has held for `requiredTime`
// seconds without a break, the machine holding the state switches to the
// state at index `target` of its list.
template <class T>
struct StateTransition {
    typedef std::function<bool(T*, float)> Condition;

    StateTransition() : target(0), requiredTime(0.0f), accumulatedTime(0.0f) {}
    StateTransition(int targetIndex, Condition test, float required = 0.0f)
        : target(targetIndex), condition(std::move(test)), requiredTime(required), accumulatedTime(0.0f)
    {
    }

    int target;
    Condition condition;
    float requiredTime;
    float accumulatedTime;
};

// Common part of states and machines over an owner class T. Callbacks and
// conditions are called on the owner with the frame's time step; a member
// function of T (any return type, which is ignored) or any callable taking
// (T*, float) will do.
template <class T>
class StateBase : public Core::Object {
public:
    typedef std::function<void(T*, float)> Callback;
    typedef StateTransition<T> Transition;

    explicit StateBase(float minimumTime = 0.0f) : m_minimumTime(minimumTime) {}
    ~StateBase() override {}

    // The state record: each transition's target, required and accumulated
    // time (no count: the counts come from the built object), the name and
    // the minimum time.
    void Save(Core::File* file) override
    {
        for (const Transition& transition : m_transitions)
            *file << transition.target << transition.requiredTime << transition.accumulatedTime;
        *file << m_name << m_minimumTime;
    }

    // A state alone cannot check its targets (the list belongs to the
    // machine holding it); machines check everything they load.
    void Load(Core::File* file) override { LoadRecord(file); }

    virtual void SetOnEnter(Callback callback) { m_onEnter = std::move(callback); }
    virtual void SetOnExit(Callback callback) { m_onExit = std::move(callback); }

    virtual StateBase* CloneState() const = 0;

    virtual void Reset(T* /*owner*/, float /*dt*/)
    {
        for (Transition& transition : m_transitions)
            transition.accumulatedTime = 0.0f;
    }

    virtual void Update(T* owner, float dt) = 0;

    virtual void OnEnter(T* owner, float dt)
    {
        if (m_onEnter)
            m_onEnter(owner, dt);
    }

    virtual void OnExit(T* owner, float dt)
    {
        if (m_onExit)
            m_onExit(owner, dt);
    }

    // The target of the first transition that fires, or -1. Conditions are
    // called in list order up to and including the one that fires.
    virtual int CheckTransitions(T* owner, float dt)
    {
        for (Transition& transition : m_transitions) {
            if (!transition.condition(owner, dt)) {
                transition.accumulatedTime = 0.0f;
                continue;
            }
            transition.accumulatedTime += dt;
            if (transition.accumulatedTime >= transition.requiredTime) {
                transition.accumulatedTime = 0.0f;
                const int target = transition.target;
                Reset(owner, dt);
                return target;
            }
        }
        return -1;
    }

    // Builders append their transitions here directly.
    std::vector<Transition>& GetTransitions() { return m_transitions; }
    const std::vector<Transition>& GetTransitions() const { return m_transitions; }
    const Core::String& GetName() const { return m_name; }
    void SetName(const Core::String& name) { m_name = name; }
    float GetMinimumTime() const { return m_minimumTime; }

    // Reads the record without checking what it holds.
    virtual void LoadRecord(Core::File* file)
    {
        for (Transition& transition : m_transitions)
            *file >> transition.target >> transition.requiredTime >> transition.accumulatedTime;
        *file >> m_name >> m_minimumTime;
    }

    // True when every index the object holds names one of `stateCount`
    // entries of the list it stands in; a negative count skips the own
    // transitions (a machine at the top has no list around it).
    virtual bool HasValidIndices(int stateCount) const
    {
        if (stateCount < 0)
            return true;
        for (const Transition& transition : m_transitions)
            if (transition.target < 0 || transition.target >= stateCount)
                return false;
        return true;
    }

protected:
    StateBase(const StateBase& other)
        : Core::Object(other), m_transitions(other.m_transitions), m_name(other.m_name),
          m_onEnter(other.m_onEnter), m_onExit(other.m_onExit), m_minimumTime(other.m_minimumTime)
    {
    }

private:
    std::vector<Transition> m_transitions;
    Core::String m_name;
    Callback m_onEnter;
    Callback m_onExit;
    float m_minimumTime;

    StateBase& operator=(const StateBase&) = delete;
};

// A plain state: its update callback runs once per step while it is current.
template <class T>
class State : public StateBase<T> {
public:
    typedef typename StateBase<T>::Callback Callback;

    explicit State(float minimumTime = 0.0f) : StateBase<T>(minimumTime) {}
    State(const State& other) : StateBase<T>(other), m_onUpdate(other.m_onUpdate) {}
    ~State() override {}

    StateBase<T>* CloneState() const override { return new (__FILE__, __LINE__) State(*this); }

    void Update(T* owner, float dt) override
    {
        if (m_onUpdate)
            m_onUpdate(owner, dt);
    }

    virtual void SetOnUpdate(Callback callback) { m_onUpdate = std::move(callback); }

private:
    Callback m_onUpdate;
};

// A list of states with a current one. A machine is itself a state, so it
// can stand in another machine's list: its parent then enters it, steps it
// and, on leaving, resets it instead of exiting it.
template <class T>
class StateMachine : public StateBase<T> {
public:
    typedef Core::Pointer<StateBase<T>> StatePointer;

    StateMachine(const std::vector<StatePointer>& states, int initial, float minimumTime, T* owner)
        : StateBase<T>(minimumTime), m_states(states), m_owner(owner), m_time(0.0f), m_current(initial),
          m_pending(-1), m_initial(initial), m_firstRun(true)
    {
    }

    // A deep copy: every state is cloned; the clone still names the
    // source's owner.
    StateMachine(const StateMachine& other)
        : StateBase<T>(other), m_owner(other.m_owner), m_time(other.m_time), m_current(other.m_current),
          m_pending(other.m_pending), m_initial(other.m_initial), m_firstRun(other.m_firstRun)
    {
        m_states.reserve(other.m_states.size());
        for (const StatePointer& state : other.m_states)
            m_states.push_back(StatePointer(state ? state->CloneState() : nullptr));
    }

    ~StateMachine() override {}

    // The machine record: each state's record in list order, then time,
    // current, pending, initial and the first-run flag. The machine's own
    // transitions, name and minimum time are not written.
    void Save(Core::File* file) override
    {
        for (const StatePointer& state : m_states)
            state->Save(file);
        *file << m_time << m_current << m_pending << m_initial << m_firstRun;
    }

    // Loads into a machine built with the same states and transitions. A
    // record that is cut short or names a state outside the lists leaves the
    // machine as it was and fails the file.
    void Load(Core::File* file) override
    {
        Core::MemoryFile before;
        Save(&before);
        LoadRecord(file);
        if (!file->Failed() && HasValidIndices(-1))
            return;
        LoadRecord(&before);
        file->MarkFailed();
    }

    StateBase<T>* CloneState() const override { return new (__FILE__, __LINE__) StateMachine(*this); }

    // Back to the created state: initial state current, first run, nothing
    // pending, every timer of its states at 0. No callback runs.
    void Reset(T* owner, float dt) override
    {
        m_time = 0.0f;
        m_current = m_initial;
        m_firstRun = true;
        m_pending = -1;
        for (const StatePointer& state : m_states)
            state->Reset(owner, dt);
    }

    // One step: the first one enters the current state; a pending switch is
    // taken without looking at transitions; otherwise the current state's
    // transitions are tested once it has been current for its minimum time.
    void Update(T* owner, float dt) override
    {
        if (m_firstRun) {
            m_time = 0.0f;
            m_firstRun = false;
            m_states[m_current]->OnEnter(owner, dt);
            m_states[m_current]->Update(owner, dt);
            return;
        }
        if (m_pending != -1) {
            m_time = 0.0f;
            m_states[m_current]->OnExit(owner, dt);
            m_current = m_pending;
            m_states[m_current]->OnEnter(owner, dt);
            m_states[m_current]->Update(owner, dt);
            m_pending = -1;
            return;
        }
        m_time += dt;
        if (m_time >= m_states[m_current]->GetMinimumTime()) {
            const int next = m_states[m_current]->CheckTransitions(owner, dt);
            if (next != -1) {
                m_time = 0.0f;
                m_states[m_current]->OnExit(owner, dt);
                m_current = next;
                m_states[m_current]->OnEnter(owner, dt);
            }
        }
        m_states[m_current]->Update(owner, dt);
    }

    // A machine left by its parent starts again from its initial state next
    // time: it is reset, and no exit callback runs.
    void OnExit(T* owner, float dt) override { Reset(owner, dt); }

    virtual void Update(float dt)
    {
        if (m_owner)
            Update(m_owner, dt);
    }

    virtual void Reset(float dt)
    {
        if (m_owner)
            Reset(m_owner, dt);
    }

    void LoadRecord(Core::File* file) override
    {
        for (const StatePointer& state : m_states)
            state->LoadRecord(file);
        *file >> m_time >> m_current >> m_pending >> m_initial >> m_firstRun;
    }

    bool HasValidIndices(int stateCount) const override
    {
        if (!StateBase<T>::HasValidIndices(stateCount))
            return false;
        const int count = static_cast<int>(m_states.size());
        if (m_current < 0 || m_current >= count || m_initial < 0 || m_initial >= count)
            return false;
        if (m_pending != -1 && (m_pending < 0 || m_pending >= count))
            return false;
        for (const StatePointer& state : m_states)
            if (!state->HasValidIndices(count))
                return false;
        return true;
    }

    const std::vector<StatePointer>& GetStates() const { return m_states; }
    T* GetOwner() const { return m_owner; }
    float GetTime() const { return m_time; }
    int GetCurrentStateIndex() const { return m_current; }
    int GetPendingStateIndex() const { return m_pending; }
    int GetInitialStateIndex() const { return m_initial; }
    bool IsFirstRun() const { return m_firstRun; }

private:
    std::vector<StatePointer> m_states;
    T* m_owner;
    float m_time;
    int m_current;
    int m_pending;
    int m_initial;
    bool m_firstRun;
};

} // namespace Quillworks

#endif
