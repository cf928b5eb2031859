#include "game/bombs/KELMIR_HomingPaintRocketClass.h"
#include "game/KELMIR_Machines.h"

// CRUISING until the rocket is told to burst, then the fading splat.
Core::Pointer<HomingPaintRocketClass::Machine> HomingPaintRocketClass::CreateStateMachine(HomingPaintRocketClass* owner)
{
    typedef HomingPaintRocketClass H;
    return BuildMachine<H>("PAINT_ROCKET", owner, 0,
                           {{"CRUISING", nullptr, &H::Cruise, nullptr, {{1, &H::IsDetonating}}},
                            {"EXPLOSION", &H::Explode, &H::FadeOut, nullptr, {}}});
}
