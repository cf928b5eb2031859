#include "bench/playthrough/KELMIR_MinionPick.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"

#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_ActorSupport.h"

using namespace BotGeometry;
using namespace BotKinds;

MinionPick PickMinion(const BotSight& sight, const Math::Point2D& at, int keepId, bool (*passOver)(const BotSeen&))
{
    MinionPick pick;
    for (const BotSeen& e : sight.Enemies()) {
        if (e.hidden)
            continue;
        if (IsBoss(e.kind)) {
            pick.boss = &e;
            continue;
        }
        float score = Distance(at, e.at);
        // Still outside the arena: far off, and walking in anyway; unless it
        // is already at our side on the edge.
        if (score > 150.0f && (e.at.x < Actors::ArenaLeft - 30 || e.at.x > Actors::ArenaRight + 30 ||
            e.at.y < Actors::ArenaBottom - 30 || e.at.y > Actors::ArenaTop + 30))
            score += 250.0f;
        if (passOver && passOver(e))
            score += 400.0f;
        else if (e.object->GetID() == keepId)
            score -= 60.0f;
        // Shots wear a player down from afar, and a current holds it still
        // for the others to strike: the ones that shoot go first.
        if (e.kind == Shooter && score < 420.0f)
            score -= 150.0f;
        if (score < pick.score) {
            pick.score = score;
            pick.best = &e;
        }
    }
    return pick;
}
