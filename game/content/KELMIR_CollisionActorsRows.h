#pragma once

#include "game/content/KELMIR_CollisionActorRecords.h"

// Shorthands for the actor rows: a rectangle symmetric about the origin
// (half-width, half-height), with or without the centred circle.
#define KELMIR_BOX(img, n, hw, hh) {img, n, (hh), -(hw), (hw), -(hh), false, 0.0f, 0.0f, 0.0f}
#define KELMIR_BOXC(img, n, hw, hh, r) {img, n, (hh), -(hw), (hw), -(hh), true, 0.0f, 0.0f, (r)}
// The player figures: the bounding box of a circle at (2, 1) of radius 22.
#define KELMIR_FIGURE(img, n) {img, n, 23.0f, -20.0f, 24.0f, -21.0f, true, 2.0f, 1.0f, 22.0f}

namespace CollisionActors {
const ActorSpec* Group0(int& count);
const ActorSpec* Group1(int& count);
const ActorSpec* Group2(int& count);
const ActorSpec* Group3(int& count);
const ActorSpec* Group4(int& count);
const ActorSpec* Group5(int& count);
const ActorSpec* Group6(int& count);
const ActorSpec* Group7(int& count);
const ActorSpec* Group8(int& count);
} // namespace CollisionActors
