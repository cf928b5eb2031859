/*
 * Registers the first boss and gives its Kind: "boss", first-boss stats, BOSS animations, spiral
 * off.
 */
#include "game/bosses/KELMIR_BossClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(BossClass)
KELMIR_REGISTER_SPRITE(BossClass);

const LaserBoss::Kind BossClass::kind = {"boss", GameTables::FirstBoss, "BOSS_ATTACK", "BOSS_DEFAULT", "BOSS_SPECIAL", false};
