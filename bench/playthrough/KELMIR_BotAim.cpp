#include "bench/playthrough/KELMIR_BotAim.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_MinionPick.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "bench/playthrough/KELMIR_PlayInput.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/KELMIR_GameRecord.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/KELMIR_Keys.h"

#include <algorithm>
#include <cmath>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// A charger rushes whoever stands 100 to 200 off: within this of Ul-Dra it
// is Zub-Arkwel's, when its arrows reach it.
const float kGuard = 210.0f;
const float kGuardReach = 430.0f;
// Beside Ul-Dra against the troll, a minion after Ul-Dra and further off
// than this is left to its flame while we keep above this share of health.
const float kLeaveNear = 90.0f;
const float kLeaveHealth = 0.5f;

} // namespace

BotAim::BotAim(const BotSight& sight) : m_sight(sight), m_targetId(-1)
{
}

const BotSeen* BotAim::ChooseTarget(const DozeroClass& me)
{
    const Math::Point2D at = me.GetPosition();
    const MinionPick pick = PickMinion(m_sight, at, m_targetId);
    const BotSeen* boss = pick.boss;
    const BotSeen* best = pick.best;
    const float bestScore = pick.score;
    // Against the troll, with a partner: Zub-Arkwel keeps its arrows on the
    // troll unless a minion is at its side, and Tor-Vin keeps the minions off
    // Zub-Arkwel: its pellets would only send the troll aside where the
    // arrows do not expect it (its rockets still reach it).
    const Quillworks::GameObject* partner = m_sight.Partner();
    if (boss && boss->kind == Troll && partner) {
        if (me.character == GameRecord::CharacterArt) {
            const BotSeen* threat = nullptr;
            float nearest = 1e9f;
            for (const BotSeen& e : m_sight.Enemies()) {
                if (e.hidden || IsBoss(e.kind))
                    continue;
                const float d = std::min(Distance(partner->GetPosition(), e.at), Distance(at, e.at) + 60.0f);
                if (d < nearest) {
                    nearest = d;
                    threat = &e;
                }
            }
            best = threat ? threat : boss;
            m_targetId = best->object->GetID();
            return best;
        }
        if (me.character == GameRecord::CharacterMath) {
            if (!(best && bestScore < 90.0f))
                best = boss;
            // Through its volleys beside Ul-Dra the two stand still for its
            // lasers: a zapper's hold costs little then, and the arrows that
            // can meet the troll where it lands are worth more.
            else if (best->kind == Shooter && Distance(at, best->at) >= 90.0f && VolleysBesideUlDra(*boss))
                best = boss;
            else if (LeftToUlDra(me, *best))
                best = boss;
            m_targetId = best->object->GetID();
            return best;
        }
    }
    // A boss is the target unless a minion is close enough to hurt.
    if (boss && (!best || bestScore > 200.0f))
        best = boss;
    // Zub-Arkwel beside Ul-Dra against the second boss: the boss's burn is
    // kept up only while Ul-Dra stands within its flame's short reach, where
    // the chargers rush it; the arrows reach them first, and knock them back.
    if (boss && IsSecondBoss(*boss) && me.character == GameRecord::CharacterMath && partner &&
        !(best && best != boss && bestScore < 90.0f)) {
        const DozeroClass* ulDra = dynamic_cast<const DozeroClass*>(partner);
        if (ulDra && ulDra->character == GameRecord::CharacterCS &&
            Distance(partner->GetPosition(), boss->at) < BotUlDra::FlameReach(ulDra->level) + boss->radius + 40.0f) {
            if (const BotSeen* threat = GuardTarget(at, *ulDra))
                best = threat;
        }
    }
    m_targetId = best ? best->object->GetID() : -1;
    return best;
}

bool BotAim::VolleysBesideUlDra(const BotSeen& troll) const
{
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    const TrollClass* t = dynamic_cast<const TrollClass*>(troll.object);
    return partner && partner->character == GameRecord::CharacterCS && t && t->aiMachine &&
           t->aiMachine->GetCurrentStateIndex() == TrollClass::Teleporting;
}

bool BotAim::LeftToUlDra(const DozeroClass& me, const BotSeen& minion) const
{
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    const Enemy* enemy = dynamic_cast<const Enemy*>(minion.object);
    if (!partner || partner->character != GameRecord::CharacterCS || !enemy || enemy->targetId == me.GetID())
        return false;
    return me.health > kLeaveHealth * me.maxHealth && Distance(me.GetPosition(), minion.at) > kLeaveNear;
}

const BotSeen* BotAim::GuardTarget(const Math::Point2D& at, const DozeroClass& partner) const
{
    const BotSeen* threat = nullptr;
    float nearest = kGuard;
    for (const BotSeen& e : m_sight.Enemies()) {
        const Enemy* enemy = dynamic_cast<const Enemy*>(e.object);
        if (e.hidden || e.kind != Charger || !enemy || enemy->targetId != partner.GetID() ||
            Distance(at, e.at) > kGuardReach)
            continue;
        const float d = Distance(partner.GetPosition(), e.at);
        if (d < nearest) {
            nearest = d;
            threat = &e;
        }
    }
    return threat;
}

float BotAim::AimFor(const DozeroClass& me, const BotSeen& target) const
{
    const float speed = me.character == GameRecord::CharacterArt ? 6.25f : 12.5f;
    const Math::Point2D at = me.GetPosition();
    const float t = std::min(Distance(at, target.at) / speed, 50.0f);
    float angle = AngleTo(at, Along(target.at, target.step, t));
    // The arrows fly 20 degrees either side of the aim: one goes straight.
    // Close to a boss both reach it: aimed at its middle. From the fifth
    // level two more fly 40 either side: aimed 30 off a laser boss, one of
    // each pair passes 10 either side of its middle, and its broad body
    // takes both from anywhere in their reach.
    if (me.character != GameRecord::CharacterMath)
        return angle;
    if (target.kind == LaserBoss && me.level > 4)
        return angle - 30.0f;
    if (!(IsBoss(target.kind) && Distance(at, target.at) < 160.0f))
        angle -= 20.0f;
    return angle;
}

void BotAim::SetAim(PlayInput& input, const DozeroClass& me, float angle) const
{
    if (m_sight.Player() == 1) {
        const float d = AngleDiff(angle, me.aimAngle);
        input.Hold(Keys::J, d > 2.5f);
        input.Hold(Keys::L, d < -2.5f);
        return;
    }
    const Quillworks::GameObject* camera = Quillworks::FindObject<Quillworks::GameObject>("camera0");
    const Math::Point2D c = camera ? camera->GetPosition() : Math::Point2D(0, 0);
    const float a = angle * kPi / 180.0f;
    const Math::Point2D w(me.GetPositionX() + std::cos(a) * 60.0f, me.GetPositionY() + std::sin(a) * 60.0f);
    input.PlaceCursor(int(std::lround(w.x - c.x + PlayInput::Width / 2)),
                      PlayInput::Height - 1 - int(std::lround(w.y - c.y + PlayInput::Height / 2)));
}
