#pragma once
#include "core/Core_File.h"
#include "core/Core_Pointer.h"
#include "framework/Quillworks_StateMachine.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_Machines.h"

// One concrete enemy over its shared base `Base` (a minion or a laser boss):
// its machine "AI" over itself, built without an owner (the enemy hands
// itself to every Update), saved after the sprite and copied with the enemy,
// whose copy takes its active name. `Self` names the class and brings its
// Kind record and its machine builder.
template <class Self, class Base>
class MachineKind : public Base {
public:
    typedef Quillworks::StateMachine<Self> Machine;

    MachineKind() : aiMachine(Self::CreateStateMachine(nullptr)) {}
    explicit MachineKind(const Actors::AnimationList& animations)
        : Base(animations), aiMachine(Self::CreateStateMachine(nullptr))
    {
    }
    MachineKind(const MachineKind& other) : Base(other), aiMachine(CloneMachine(other.aiMachine))
    {
        this->SetName(Base::ActiveName(Self::kind));
    }

    void Save(Core::File* file) override
    {
        Quillworks::Sprite::Save(file);
        aiMachine->Save(file);
    }
    void Load(Core::File* file) override
    {
        Quillworks::Sprite::Load(file);
        aiMachine->Load(file);
    }

    Core::Pointer<Machine> aiMachine;
};
