#pragma once
// The three heroes: round faces in their own colours with their trademark
// headgear. Side poses face +x (the aim); the game turns the whole sprite.
#include <cairo.h>

#include "tools/resgen/Palette.h"

namespace resgen {

enum class Hero { Uldra, Zub, Torvin };
enum class Pose { Rest, Fire, Hurt, Front, FrontFire, FrontBlink, SideBlink, FrontWink };

Rgb heroColor(Hero hero);
void drawHero(cairo_t* cr, double cx, double cy, double r, Hero hero, Pose pose);
// The hero's weapon as a small emblem (flame, arrows, paint splat) of radius r.
void drawWeaponEmblem(cairo_t* cr, double cx, double cy, double r, Hero hero);

}  // namespace resgen
