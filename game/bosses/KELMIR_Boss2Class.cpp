/*
 * Registers the second boss and gives its Kind: "boss2", second-boss stats, BOSS2 animations,
 * spiral on.
 */
#include "game/bosses/KELMIR_Boss2Class.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(Boss2Class)
KELMIR_REGISTER_SPRITE(Boss2Class);

const LaserBoss::Kind Boss2Class::kind = {"boss2", GameTables::SecondBoss, "BOSS2_ATTACK", "BOSS2_DEFAULT", "BOSS2_SPECIAL", true};
