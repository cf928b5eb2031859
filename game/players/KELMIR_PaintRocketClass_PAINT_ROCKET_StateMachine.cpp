#include "game/KELMIR_Machines.h"
#include "game/players/KELMIR_PaintRocketClass.h"

// CRUISING until the counter runs out (burst) or the owner fires again
// (stop, burst next frame); EXPLOSION lies as a splat and fades.
Core::Pointer<PaintRocketClass::Machine> PaintRocketClass::CreateStateMachine(PaintRocketClass* owner)
{
    typedef PaintRocketClass P;
    return BuildMachine<P>("PAINT_ROCKET", owner, 0,
                           {{"CRUISING", nullptr, &P::Cruise, nullptr, {{2, &P::IsCounterDone}, {1, &P::IsOwnerFiring}}},
                            {"ACTIVATED", &P::Activate, &P::CountDown, nullptr, {{2, &P::IsCounterDone}}},
                            {"EXPLOSION", &P::Explode, &P::FadeOut, nullptr, {}}});
}
