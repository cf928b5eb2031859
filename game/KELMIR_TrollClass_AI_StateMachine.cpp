#include "game/KELMIR_Machines.h"
#include "game/KELMIR_TrollClass.h"

// CHASE and ATTACK (zaps) while the attack phase runs; then the vanish and
// the volley phase of teleports, one re-entry per 16-frame volley.
Core::Pointer<TrollClass::Machine> TrollClass::CreateStateMachine(TrollClass* owner)
{
    typedef TrollClass T;
    return BuildMachine<T>(
        "AI", owner, 1,
        {{"SPECIAL_ATTACK1_BEGIN", &T::VanishEnter, &T::VanishUpdate, &T::VanishExit, {{2, &T::IsVisible}}},
         {"CHASE", &T::ChaseEnter, &T::ChaseUpdate, nullptr, {{3, &T::CanAttack}, {0, &T::IsAttackPhaseOver}}},
         {"SPECIAL_ATTACK1", &T::TeleportEnter, &T::VolleyUpdate, &T::TeleportExit,
          {{1, &T::IsVolleyPhaseOver}, {2, &T::IsVolleyDone}}},
         {"ATTACK", &T::FireZapper, &T::AttackUpdate, nullptr, {{1, &T::StopAttacking}, {3, &T::CanAttackAgain}}}});
}
