#include "bench/playthrough/KELMIR_BotUlDraTroll.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotTrollStep.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"

#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_FindObject.h"
#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/players/KELMIR_VectorArrowClass.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
// chargers wear it down faster than its shields last, and a partner still
// at 70 % of its health is more worth keeping than the burn.
const float kPartnerHurt = 0.7f;
const float kPressedNear = 150.0f;

// A speed of 50, a flame's, an arrow's or the troll's, moves 12.5 a frame;
// the troll steps aside at 35 on each axis. The forecast plays everything
// 9 % slower than that, which suits player level 15, where it was tuned:
// at the true speed the troll lost about 700 less a practice fight there
// (difficulty 7), but about 1,000 more at levels 16 and 17.
const float kPerFrame = 0.228f;
const float kShotSpeed = 50.0f;
const float kStepSpeed = 35.0f;
// What the troll steps aside from, flames before arrows: how near, how
// close to its middle; how long a step lasts, and the first frames of it in
// which it heeds no shot.
const float kNoticeRange[2] = {200.0f, 250.0f};
const float kNoticeWindow[2] = {40.0f, 35.0f};
const int kStepFrames[2] = {24, 18};
const int kDeaf = 12;
const int kArrowLife = 40;
// A flame touches while its middle lies within this of the troll's.
const float kTouchX = 30.0f, kTouchY = 34.0f;
// The stream weighed for each aim, and how far ahead it is played: until
// the last of it has flown.
const int kStream = 20;
const int kHorizon = 44;
// The aims weighed, either side of straight at it.
const int kAimSpan = 90;
const int kAimStep = 5;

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
    const Enemy* troll = boss ? dynamic_cast<const Enemy*>(boss->object) : nullptr;
    // A burn about to run out is touched again unless a minion is at the
    // partner or us, a zapper further off not counted nearer: once out, the
    // burn builds up again only over many touches.
    if (troll && threat && troll->burnTimer > 0 && troll->burnTimer < BotUlDra::BurnShort &&
        Distance(me.GetPosition(), threat->at) > kStrikeNear &&
        Distance(m_sight.Partner()->GetPosition(), threat->at) > kStrikeNear)
        return boss;
    // At its cap the troll's burn takes more of it than anything else does:
    // kept up unless a minion is about to strike.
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

void BotUlDraTroll::GatherFlying() const
{
    m_flying.clear();
    const float speed = kShotSpeed * kPerFrame;
    std::vector<Quillworks::GameObject*> found;
    Quillworks::GetGameObjectsByName("binaryflame", found);
    for (const Quillworks::GameObject* o : found)
        if (const BinaryFlameClass* f = dynamic_cast<const BinaryFlameClass*>(o)) {
            const float a = f->angle * kPi / 180.0f;
            if (f->frameCounter > 0)
                m_flying.push_back(Flying{f->GetPosition(), Math::Vector2D(std::cos(a) * speed, std::sin(a) * speed),
                                          f->frameCounter, 0});
        }
    found.clear();
    Quillworks::GetGameObjectsByName("vectorarrow", found);
    for (const Quillworks::GameObject* o : found)
        if (const VectorArrowClass* arrow = dynamic_cast<const VectorArrowClass*>(o)) {
            const float a = arrow->angle * kPi / 180.0f;
            if (!arrow->stopped)
                m_flying.push_back(Flying{arrow->GetPosition(), Math::Vector2D(std::cos(a) * speed, std::sin(a) * speed),
                                          kArrowLife, 1});
        }
}

int BotUlDraTroll::Touches(const DozeroClass& me, const TrollClass& troll, float aim) const
{
    std::vector<Flying> shots = m_flying;
    const float r = aim * kPi / 180.0f;
    const float speed = kShotSpeed * kPerFrame;
    const Math::Vector2D step(std::cos(r) * speed, std::sin(r) * speed);
    const int life = BotUlDra::FlameLife(me.level);
    Math::Point2D t = troll.GetPosition();
    Math::Vector2D v;
    troll.GetVelocity(v);
    v.x *= kPerFrame;
    v.y *= kPerFrame;
    int timer = troll.evadeTimer;
    // Once a step is over it stands, or walks on as before.
    const Math::Vector2D walk = timer == 0 ? v : Math::Vector2D(0.0f, 0.0f);
    int touches = 0;
    for (int f = 0; f < kHorizon; ++f) {
        if (f < kStream)
            shots.push_back(Flying{me.GetPosition(), step, life, 0});
        if (timer >= kDeaf) {
            --timer;
        } else {
            if (timer > 0 && --timer == 0)
                v = walk;
            bool stepped = false;
            for (int kind = 0; kind < 2 && !stepped; ++kind)
                for (const Flying& s : shots) {
                    Math::Vector2D out;
                    const Math::Vector2D u(s.step.x / speed, s.step.y / speed);
                    if (s.kind == kind && s.life > 0 && BotTrollStep::StepAside(t, s.at, u, kNoticeRange[kind], kNoticeWindow[kind], kStepSpeed * kPerFrame, out)) {
                        v = out;
                        timer = kStepFrames[kind];
                        stepped = true;
                        break;
                    }
                }
        }
        for (const Flying& s : shots)
            touches += s.kind == 0 && s.life > 0 && std::fabs(s.at.x - t.x) < kTouchX && std::fabs(s.at.y - t.y) < kTouchY;
        t = Along(t, v, 1.0f);
        for (Flying& s : shots)
            if (s.life > 0) {
                s.at = Along(s.at, s.step, 1.0f);
                --s.life;
            }
    }
    return touches;
}

float BotUlDraTroll::Aim(const DozeroClass& me, const BotSeen& troll, float straight) const
{
    const float d = Distance(me.GetPosition(), troll.at);
    // From within that, no flame passes it by so far and still touches.
    float best = d <= BesideTroll + 1.0f ? straight : straight + std::asin(BesideTroll / d) * 180.0f / kPi;
    const TrollClass* t = dynamic_cast<const TrollClass*>(troll.object);
    if (!t)
        return best;
    GatherFlying();
    // Of the aims that touch it most, the first from the clockwise side:
    // taken from the other side, or from the middle of those, the flames
    // touched it half as often.
    int most = Touches(me, *t, best);
    for (int k = -kAimSpan; k <= kAimSpan; k += kAimStep) {
        const int n = Touches(me, *t, straight + float(k));
        if (n > most) {
            most = n;
            best = straight + float(k);
        }
    }
    return best;
}
