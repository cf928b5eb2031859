/*
 * Registers the plain melee minion's sprite class and its kind row, with its drill sound and chase
 * taunt.
 */
#include "game/enemies/KELMIR_GeometrashClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(GeometrashClass)
KELMIR_REGISTER_SPRITE(GeometrashClass);

const Minion::Kind GeometrashClass::kind = {
    MinionKinds::Geometrash, "GEO_DEAD", "GEO_ATTACK", "GEO_DEFAULT", 20, "mgeometrashdrillsound", "Chase you~", nullptr};
