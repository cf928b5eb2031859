/*
 * Registers AndClass as a sprite class and defines its minion kind row.
 */
#include "game/enemies/KELMIR_AndClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(AndClass)
KELMIR_REGISTER_SPRITE(AndClass);

const Minion::Kind AndClass::kind = {MinionKinds::And, "", "", "", 10, "mcurrentsound", "DIE. NOW.", "mcurrent"};
