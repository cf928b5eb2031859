/*
 * Builds the art attack machine. Entering its one state fires a paint pellet, staying counts the
 * fire cool-down down, and CanFirePellet also waits for the last pellet.
 */
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Machines.h"

// One state that re-enters itself whenever its condition holds.
Core::Pointer<DozeroClass::Machine> DozeroClass::CreateAttackArtMachine(DozeroClass* owner)
{
    return BuildMachine<DozeroClass>("ATTACK_ART", owner, 0,
                                     {{"ART_ATTACK", &DozeroClass::FirePaintPellet, &DozeroClass::CountDownFireCooldown, &DozeroClass::EndArtAttack,
                                       {{0, &DozeroClass::CanFirePellet}}}});
}
