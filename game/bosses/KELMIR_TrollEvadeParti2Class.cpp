/*
 * Each copy is renamed "trollevadeparti2", so copies of the second after-image share one name.
 */
#include "game/bosses/KELMIR_TrollEvadeParti2Class.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(TrollEvadeParti2Class)
KELMIR_REGISTER_PARTICLES(TrollEvadeParti2Class);

TrollEvadeParti2Class::TrollEvadeParti2Class(const TrollEvadeParti2Class& other) : EvadeParti2(other)
{
    SetName("trollevadeparti2");
}
