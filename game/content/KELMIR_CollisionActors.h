#pragma once

#include <vector>

#include "game/content/KELMIR_CollisionActorRecords.h"

namespace Collision2D {
class CollisionActor;
}

// The game's collision actors: one per kind of collidable sprite, built from
// the tables of KELMIR_CollisionActors0.cpp to KELMIR_CollisionActors8.cpp.
// A sprite names its actor by the index in this list.
namespace CollisionActors {

// The rows of one source file: group g (0..8) holds indices 10g to 10g+9
// (the last group 80 to 86).
const ActorSpec* Group(int group, int& count);

// The row of an index, or null outside 0..Count-1.
const ActorSpec* Spec(int index);

// A new actor built from the row of the index (null outside the range). The
// caller owns it and its animations, frames and shapes.
Collision2D::CollisionActor* Build(int index);

// Builds all actors in index order into `out` (cleared first).
void BuildAll(std::vector<Collision2D::CollisionActor*>& out);

// Deletes an actor built here together with its contents.
void Release(Collision2D::CollisionActor* actor);

} // namespace CollisionActors
