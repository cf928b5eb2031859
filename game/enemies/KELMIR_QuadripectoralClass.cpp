/*
 * Registers the quadripectoral game class and fills its Kind record, field by field in
 * Minion::Kind's order.
 */
#include "game/enemies/KELMIR_QuadripectoralClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(QuadripectoralClass)
KELMIR_REGISTER_SPRITE(QuadripectoralClass);

const Minion::Kind QuadripectoralClass::kind = {MinionKinds::Quadripectoral, "QUAD_DEAD", "QUAD_ATTACK", "QUAD_DEFAULT", 10, "msquarebulletsound", "Come here.\nI am your\nfriend.", "msquarebullet"};
