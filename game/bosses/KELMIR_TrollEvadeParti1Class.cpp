/*
 * Each copy is renamed "trollevadeparti1", the name IsWorkingName checks before the particles
 * count as working.
 */
#include "game/bosses/KELMIR_TrollEvadeParti1Class.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(TrollEvadeParti1Class)
KELMIR_REGISTER_PARTICLES(TrollEvadeParti1Class);

TrollEvadeParti1Class::TrollEvadeParti1Class(const TrollEvadeParti1Class& other) : EvadeParti1(other)
{
    SetName("trollevadeparti1");
}
