/*
 * Builds the CS attack machine. Entering its one state sprays a binary flame, staying counts the
 * fire cool-down down, and CanFire waits only for that counter.
 */
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Machines.h"

// One state that re-enters itself whenever its condition holds.
Core::Pointer<DozeroClass::Machine> DozeroClass::CreateAttackCSMachine(DozeroClass* owner)
{
    return BuildMachine<DozeroClass>("ATTACK_CS", owner, 0,
                                     {{"CS_ATTACK", &DozeroClass::FireBinaryFlame, &DozeroClass::CountDownFireCooldown, &DozeroClass::EndCSAttack,
                                       {{0, &DozeroClass::CanFire}}}});
}
