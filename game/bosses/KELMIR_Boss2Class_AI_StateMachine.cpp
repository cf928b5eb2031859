#include "game/bosses/KELMIR_Boss2Class.h"

// The first boss's machine with the spiral before it: when both special
// cool-downs are due the spiral goes first, the aimed volley right after.
Core::Pointer<Boss2Class::Machine> Boss2Class::CreateStateMachine(Boss2Class* owner)
{
    typedef Boss2Class B;
    return BuildMachine<B>(
        "AI", owner, 1,
        {{"SPECIAL_ATTACK2_BEGIN", &B::SpecialBeginEnter, &B::SpecialBeginUpdate, &B::SpecialBeginExit,
          {{5, &B::IsAnimationFinished}}},
         {"CHASE", &B::ChaseEnter, &B::ChaseUpdate, nullptr,
          {{2, &B::CanAttack}, {0, &B::CanStartSpecial2}, {3, &B::CanStartSpecial1}}},
         {"ATTACK", nullptr, &B::AttackUpdate, nullptr, {{1, &B::StopAttacking}}},
         {"SPECIAL_ATTACK1_BEGIN", &B::SpecialBeginEnter, &B::SpecialBeginUpdate, &B::SpecialBeginExit,
          {{4, &B::IsAnimationFinished}}},
         {"SPECIAL_ATTACK1", &B::FireAimedLaser, &B::SpecialUpdate, &B::Special1Exit,
          {{1, &B::IsSpecial1Over}, {4, &B::IsShotDue}}},
         {"SPECIAL_ATTACK2", &B::FireSpiralLaser, &B::SpecialUpdate, &B::Special2Exit,
          {{1, &B::IsSpecial2Over}, {5, &B::IsShotDue}}}});
}
