#include "game/KELMIR_Machines.h"
#include "game/bosses/KELMIR_TrollClass.h"

// CHASE and ATTACK (zaps) while the attack phase runs; then the vanish and
// the volley phase of teleports, one re-entry per 16-frame volley.
Core::Pointer<TrollClass::Machine> TrollClass::CreateStateMachine(TrollClass* owner)
{
    typedef TrollClass T;
    return BuildMachine<T>(
        "AI", owner, T::Chasing,
        {{"SPECIAL_ATTACK1_BEGIN", &T::VanishEnter, &T::VanishUpdate, &T::VanishExit,
          {{T::Teleporting, &T::IsVisible}}},
         {"CHASE", &T::ChaseEnter, &T::ChaseUpdate, nullptr,
          {{T::Attacking, &T::CanAttack}, {T::Vanishing, &T::IsAttackPhaseOver}}},
         {"SPECIAL_ATTACK1", &T::TeleportEnter, &T::VolleyUpdate, &T::TeleportExit,
          {{T::Chasing, &T::IsVolleyPhaseOver}, {T::Teleporting, &T::IsVolleyDone}}},
         {"ATTACK", &T::FireZapper, &T::AttackUpdate, nullptr,
          {{T::Chasing, &T::StopAttacking}, {T::Attacking, &T::CanAttackAgain}}}});
}
