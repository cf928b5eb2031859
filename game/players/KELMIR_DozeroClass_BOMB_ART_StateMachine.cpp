#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Machines.h"

// One state that re-enters itself whenever its condition holds.
Core::Pointer<DozeroClass::Machine> DozeroClass::CreateBombArtMachine(DozeroClass* owner)
{
    return BuildMachine<DozeroClass>("BOMB_ART", owner, 0,
                                     {{"ART_BOMB", &DozeroClass::SetOffArtBomb, &DozeroClass::CountDownBombCooldown, nullptr,
                                       {{0, &DozeroClass::IsBombPressed}}}});
}
