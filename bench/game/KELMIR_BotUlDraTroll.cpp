#include "KELMIR_BotUlDraTroll.h"

#include "KELMIR_BossWatch.h"
#include "KELMIR_BotGeometry.h"
#include "KELMIR_BotSight.h"
#include "KELMIR_BotUlDra.h"

#include "framework/Quillworks_GameObject.h"
#include "game/KELMIR_DozeroClass.h"
#include "game/KELMIR_Enemy.h"

#include <algorithm>
#include <cmath>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// A minion nearer than this to either of us is taken before the troll.
const float kGuard = 260.0f;
// The partner counts for more than we do.
const float kOwnSlack = 60.0f;
// A minion this near is about to strike: it comes before the troll's burn.
const float kStrikeNear = 100.0f;
// The troll's burn is touched again before it runs out.
const int kBurnLow = 50;
// How much sooner a zapper is taken than a charger as near.
const float kZapperLead = 120.0f;
// The partner below this share of its health, a minion this near it: the
// chargers wear it down faster than its shields last.
const float kPartnerHurt = 0.5f;
const float kPressedNear = 150.0f;

} // namespace

BotUlDraTroll::BotUlDraTroll(const BotSight& sight, const BossWatch& watch, const BotUlDra& ulDra)
    : m_sight(sight), m_watch(watch), m_ulDra(ulDra)
{
}

bool BotUlDraTroll::Active() const
{
    return m_watch.TrollHere() && m_sight.Partner();
}

float BotUlDraTroll::Threat(const DozeroClass& me, const BotSeen& e) const
{
    const float d = std::min(Distance(m_sight.Partner()->GetPosition(), e.at), Distance(me.GetPosition(), e.at) + kOwnSlack);
    // A zap holds its player still for the chargers to strike.
    return e.kind == Shooter && d < 300.0f ? d - kZapperLead : d;
}

const BotSeen* BotUlDraTroll::Troll() const
{
    for (const BotSeen& e : m_sight.Enemies())
        if (e.kind == BotKinds::Troll)
            return &e;
    return nullptr;
}

const BotSeen* BotUlDraTroll::ChooseTarget(const DozeroClass& me) const
{
    const BotSeen* boss = Troll();
    const BotSeen* threat = nullptr;
    float nearest = 1e9f;
    for (const BotSeen& e : m_sight.Enemies()) {
        if (IsBoss(e.kind) || BotUlDra::Doomed(e))
            continue;
        const float d = Threat(me, e);
        if (d < nearest) {
            nearest = d;
            threat = &e;
        }
    }
    // A hurt partner with a minion at it goes down before the troll's burn
    // pays: the minion is taken first.
    if (threat && PartnerPressed())
        return threat;
    if (boss && (!threat || nearest > kGuard))
        return boss;
    // At its cap the troll's burn takes more of it than anything else does:
    // kept up unless a minion is about to strike.
    const Enemy* troll = boss ? dynamic_cast<const Enemy*>(boss->object) : nullptr;
    if (troll && nearest > kStrikeNear &&
        (troll->burnDamage < BotUlDra::BurnCap(me.level) - 0.05f || troll->burnTimer < kBurnLow))
        return boss;
    return threat ? threat : boss;
}

bool BotUlDraTroll::PartnerPressed() const
{
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    if (!partner || partner->health >= kPartnerHurt * partner->maxHealth)
        return false;
    for (const BotSeen& e : m_sight.Enemies())
        if (!IsBoss(e.kind) && Distance(partner->GetPosition(), e.at) < kPressedNear)
            return true;
    return false;
}

bool BotUlDraTroll::Rescues(const DozeroClass& me) const
{
    return me.bombs > 0 && me.bombCooldown <= 0 &&
           !m_ulDra.FieldWithin(me.GetPosition(), BotUlDra::FieldHalf + 100.0f) &&
           Distance(me.GetPosition(), m_sight.Partner()->GetPosition()) > RescueNear && PartnerPressed();
}

bool BotUlDraTroll::WantsBomb(const DozeroClass& me) const
{
    if (me.bombs <= 0 || me.bombCooldown > 0 || m_ulDra.FieldWithin(me.GetPosition(), BotUlDra::FieldHalf + 100.0f))
        return false;
    const Math::Point2D partner = m_sight.Partner()->GetPosition();
    if (Distance(me.GetPosition(), partner) <= RescueNear && PartnerPressed())
        return true;
    // Set off where both stand, or it shelters one. The troll's volleys
    // come 120 frames after it vanishes and last 300: the field outlasts them.
    if (Distance(me.GetPosition(), partner) > BotUlDra::FieldHalf)
        return false;
    int near = 0;
    for (const BotSeen& e : m_sight.Enemies())
        near += !IsBoss(e.kind) && Threat(me, e) < 200.0f;
    int shots = 0;
    for (const BotSeen& s : m_sight.Shots())
        shots += Distance(partner, s.at) < 250.0f;
    return near >= 2 || shots >= 2 || m_watch.TrollHidden() >= 60;
}

float BotUlDraTroll::Aim(const DozeroClass& me, const BotSeen& troll, float straight) const
{
    const float d = Distance(me.GetPosition(), troll.at);
    // From within that, no flame passes it by so far and still touches.
    if (d <= BesideTroll + 1.0f)
        return straight;
    return straight + std::asin(BesideTroll / d) * 180.0f / kPi;
}
