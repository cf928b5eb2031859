#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Machines.h"

// One state that re-enters itself whenever its condition holds.
Core::Pointer<DozeroClass::Machine> DozeroClass::CreateBombMathMachine(DozeroClass* owner)
{
    return BuildMachine<DozeroClass>("BOMB_MATH", owner, 0,
                                     {{"MATH_BOMB", &DozeroClass::SetOffMathBomb, &DozeroClass::CountDownBombCooldown, nullptr,
                                       {{0, &DozeroClass::IsBombPressed}}}});
}
