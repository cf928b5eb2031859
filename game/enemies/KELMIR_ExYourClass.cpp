/*
 * Registers the laughing charger's sprite class and its kind row with its attack animations and
 * sound.
 */
#include "game/enemies/KELMIR_ExYourClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(ExYourClass)
KELMIR_REGISTER_SPRITE(ExYourClass);

const Minion::Kind ExYourClass::kind = {
    MinionKinds::ExYour, "", "EXYOUR_ATTACK", "EXYOUR_DEFAULT", 10, "mexyourattacksound", nullptr, nullptr};
