#pragma once
#include "core/Core_Pointer.h"
#include "framework/Quillworks_StateMachine.h"

#include <initializer_list>
#include <vector>

// The game's machines are lists of plain states with callbacks on their
// owner; every minimum and required time is 0 unless a builder says so.
template <class T>
struct StateRecipe {
    typedef typename Quillworks::StateBase<T>::Callback Callback;
    typedef typename Quillworks::StateTransition<T>::Condition Condition;
    struct Exit {
        int target;
        Condition condition;
    };

    const char* name;
    Callback enter;
    Callback update;
    Callback exit;
    std::vector<Exit> transitions;
};

template <class T>
Core::Pointer<Quillworks::StateMachine<T>> BuildMachine(const char* name, T* owner, int initial,
                                                        std::initializer_list<StateRecipe<T>> recipes)
{
    std::vector<Core::Pointer<Quillworks::StateBase<T>>> states;
    for (const StateRecipe<T>& recipe : recipes) {
        auto* state = new Quillworks::State<T>(0.0f);
        state->SetName(recipe.name);
        if (recipe.enter)
            state->SetOnEnter(recipe.enter);
        if (recipe.update)
            state->SetOnUpdate(recipe.update);
        if (recipe.exit)
            state->SetOnExit(recipe.exit);
        for (const auto& exit : recipe.transitions)
            state->GetTransitions().push_back(Quillworks::StateTransition<T>(exit.target, exit.condition, 0.0f));
        states.push_back(Core::Pointer<Quillworks::StateBase<T>>(state));
    }
    Core::Pointer<Quillworks::StateMachine<T>> machine(new Quillworks::StateMachine<T>(states, initial, 0.0f, owner));
    machine->SetName(name);
    return machine;
}

// A copy of a machine for a copied owner: the clone's callbacks run on
// whatever owner its Update is given.
template <class T>
Core::Pointer<Quillworks::StateMachine<T>> CloneMachine(const Core::Pointer<Quillworks::StateMachine<T>>& source)
{
    if (!source)
        return Core::Pointer<Quillworks::StateMachine<T>>();
    return Core::Pointer<Quillworks::StateMachine<T>>(
        static_cast<Quillworks::StateMachine<T>*>(source->CloneState()));
}
