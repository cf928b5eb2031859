/*
 * Registers the tutorial dummy sprite and its kind row, which reuses the geometrash's death,
 * attack and default animation names.
 */
#include "game/enemies/KELMIR_DummytrashClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(DummytrashClass)
KELMIR_REGISTER_SPRITE(DummytrashClass);

const Minion::Kind DummytrashClass::kind = {
    MinionKinds::Dummytrash, "GEO_DEAD", "GEO_ATTACK", "GEO_DEFAULT", 20, nullptr, "I'm dumb!", nullptr};
