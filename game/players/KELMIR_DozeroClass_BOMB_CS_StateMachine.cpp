#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Machines.h"

// One state that re-enters itself whenever its condition holds.
Core::Pointer<DozeroClass::Machine> DozeroClass::CreateBombCSMachine(DozeroClass* owner)
{
    return BuildMachine<DozeroClass>("BOMB_CS", owner, 0,
                                     {{"CS_BOMB", &DozeroClass::SetOffCSBomb, &DozeroClass::CountDownBombCooldown, nullptr,
                                       {{0, &DozeroClass::IsBombPressed}}}});
}
