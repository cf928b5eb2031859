/*
 * Builds the math attack machine. Entering its one state fires vector arrows, staying counts the
 * fire cool-down down, and CanFire waits only for that counter.
 */
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Machines.h"

// One state that re-enters itself whenever its condition holds.
Core::Pointer<DozeroClass::Machine> DozeroClass::CreateAttackMathMachine(DozeroClass* owner)
{
    return BuildMachine<DozeroClass>("ATTACK_MATH", owner, 0,
                                     {{"MATH_ATTACK", &DozeroClass::FireVectorArrows, &DozeroClass::CountDownFireCooldown, &DozeroClass::EndMathAttack,
                                       {{0, &DozeroClass::CanFire}}}});
}
