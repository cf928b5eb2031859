/*
 * Registers the right-facing and-not after-image particles; each copy takes the name its own name
 * check accepts.
 */
#include "game/enemies/KELMIR_AndNotEvadeParti1Class.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(AndNotEvadeParti1Class)
KELMIR_REGISTER_PARTICLES(AndNotEvadeParti1Class);

AndNotEvadeParti1Class::AndNotEvadeParti1Class(const AndNotEvadeParti1Class& other) : EvadeParti1(other)
{
    SetName("andnotevadeparti1");
}
