#include "game/bombs/KELMIR_ArtBombClass.h"
#include "game/KELMIR_Machines.h"

// One state that re-enters, firing the next rocket, whenever the countdown is over.
Core::Pointer<ArtBombClass::Machine> ArtBombClass::CreateStateMachine(ArtBombClass* owner)
{
    typedef ArtBombClass A;
    return BuildMachine<A>("FIREROCKETS", owner, 0,
                           {{"FIREROCKET", &A::FireRocket, &A::CountDownFire, nullptr, {{0, &A::IsReadyToFire}}}});
}
