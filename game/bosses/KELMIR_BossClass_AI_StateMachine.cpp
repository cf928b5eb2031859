#include "game/bosses/KELMIR_BossClass.h"

// CHASE (with melee ATTACK) until the special cool-down has run out, then
// the special animation and 100 aimed lasers, one every 3 frames.
Core::Pointer<BossClass::Machine> BossClass::CreateStateMachine(BossClass* owner)
{
    typedef BossClass B;
    return BuildMachine<B>(
        "AI", owner, 0,
        {{"CHASE", &B::ChaseEnter, &B::ChaseUpdate, nullptr, {{1, &B::CanAttack}, {2, &B::CanStartSpecial1}}},
         {"ATTACK", nullptr, &B::AttackUpdate, nullptr, {{0, &B::StopAttacking}}},
         {"SPECIAL_ATTACK1_BEGIN", &B::SpecialBeginEnter, &B::SpecialBeginUpdate, &B::SpecialBeginExit,
          {{3, &B::IsAnimationFinished}}},
         {"SPECIAL_ATTACK1", &B::FireAimedLaser, &B::SpecialUpdate, &B::Special1Exit,
          {{0, &B::IsSpecial1Over}, {3, &B::IsShotDue}}}});
}
