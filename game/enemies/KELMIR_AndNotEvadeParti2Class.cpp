/*
 * Registers the left-facing and-not after-image particles; each copy takes the name its own name
 * check accepts.
 */
#include "game/enemies/KELMIR_AndNotEvadeParti2Class.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(AndNotEvadeParti2Class)
KELMIR_REGISTER_PARTICLES(AndNotEvadeParti2Class);

AndNotEvadeParti2Class::AndNotEvadeParti2Class(const AndNotEvadeParti2Class& other) : EvadeParti2(other)
{
    SetName("andnotevadeparti2");
}
