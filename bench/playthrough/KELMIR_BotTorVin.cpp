#include "bench/playthrough/KELMIR_BotTorVin.h"

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"

#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"

#include <algorithm>
#include <cmath>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// The volleys may start after this many frames of chase.
const int kCoolDown = 600;
// Time to walk from the pellet's distance out to the spiral's gaps, with
// minions in the way.
const int kLeave = 160;
// Lasers fly 70 frames.
const int kLaserLife = 70;
// The spiral is waited for this far off, in a gap just wide enough, where a
// pellet burst at the end of its flight still covers the boss; it fires
// for 300 frames, and the walk out of its reach before it ends takes about
// 60 of the last 90.
const float kGapNear = 410.0f;
const int kSpiralFire = 300;
const int kWalkOut = 90;

bool Inside(const Math::Point2D& p, float margin)
{
    return p.x > Actors::ArenaLeft + margin && p.x < Actors::ArenaRight - margin &&
           p.y > Actors::ArenaBottom + margin && p.y < Actors::ArenaTop - margin;
}

} // namespace

BotTorVin::BotTorVin(const BotSight& sight, const BossWatch& watch)
    : m_sight(sight), m_watch(watch), m_phase(None), m_boss(-1), m_coolFrom(0), m_warnedAt(-1000), m_hasSpot(false), m_runAxis(-1), m_runSide(1), m_running(false)
{
}

void BotTorVin::Watch(const DozeroClass& me)
{
    m_hasSpot = false;
    m_phase = None;
    const int frame = m_sight.Frame();
    for (const BotSeen& e : m_sight.Enemies()) {
        const Quillworks::Sprite* boss = dynamic_cast<const Quillworks::Sprite*>(e.object);
        if (!IsSecondBoss(e) || !boss)
            continue;
        if (e.object->GetID() != m_boss) {
            m_boss = e.object->GetID();
            m_coolFrom = frame;
            m_lasers.Reset();
            m_warnedAt = -1000;
        }
        m_bossAt = e.at;
        m_lasers.See(e, m_sight);
        const int lastSpiral = m_lasers.LastSpiral(), lastAimed = m_lasers.LastAimed();
        if (lastSpiral >= 0)
            m_coolFrom = lastSpiral + (lastAimed > lastSpiral ? lastAimed - m_lasers.FirstAimed() : 0);
        // The spiral's picture runs from its first frame. The aimed volley
        // keeps the last one up (the picture is not started again), and so
        // does a spiral that comes round again before the aimed volley was
        // drawn: that one comes without warning.
        const bool special = Shows(boss, "SPECIAL");
        const bool starting =
            special && boss->GetCurrentFrameIndex() + 1 < boss->GetFramesCount(boss->GetCurrentAnimationIndex());
        // Out of its reach through the spiral, it shows its plain picture
        // after it until the aimed volley's own cool-down has run: that
        // volley's picture then starts the moment we come within its reach.
        if (special && starting && lastSpiral > lastAimed && frame - lastSpiral < kCoolDown)
            m_warnedAt = frame;
        if (frame - lastAimed < kLaserLife)
            m_phase = Aimed;
        else if (frame - m_warnedAt < 15)
            m_phase = Warned;
        else if (frame - lastSpiral < kLaserLife + 5 || (special && (starting || lastSpiral < lastAimed)))
            m_phase = Spiral;
        else if (special)
            m_phase = frame >= lastSpiral + kCoolDown - 60 ? Open : Armed;
        else
            m_phase = frame < m_coolFrom + kCoolDown - kLeave ? Fight : Open;
        // With a partner the pair's plan holds: Zub-Arkwel draws the volleys
        // onto its shield and Tor-Vin fights from behind it.
        if (m_sight.Partner())
            m_phase = None;
        if (m_phase == Open)
            ChooseSpot(me);
        if (m_phase == Armed)
            ChooseRun(me);
        else
            m_runAxis = -1, m_running = false;
        return;
    }
}

void BotTorVin::ChooseRun(const DozeroClass& me)
{
    const Math::Point2D at = me.GetPosition();
    // Along an axis the laser's rectangle is narrowest; on a diagonal the
    // keys walk faster: both nearly as good, and the nearest is soonest.
    const float h = 0.70710678f;
    const Math::Vector2D axes[8] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {h, h}, {-h, h}, {-h, -h}, {h, -h}};
    auto ends = [&](int axis, int side, Math::Point2D& from, Math::Point2D& to) {
        const Math::Vector2D u = axes[axis], t(-u.y * float(side), u.x * float(side));
        from = Math::Point2D(m_bossAt.x + 525.0f * u.x - 160.0f * t.x, m_bossAt.y + 525.0f * u.y - 160.0f * t.y);
        to = Math::Point2D(m_bossAt.x + 455.0f * u.x + 170.0f * t.x, m_bossAt.y + 455.0f * u.y + 170.0f * t.y);
        return Inside(from, 45.0f) && Inside(to, 45.0f);
    };
    Math::Point2D from, to;
    if (m_runAxis < 0 || !ends(m_runAxis, m_runSide, from, to)) {
        m_running = false;
        m_runAxis = -1;
        float best = 1e30f;
        for (int axis = 0; axis < 8; ++axis)
            for (int side : {-1, 1}) {
                if (!ends(axis, side, from, to))
                    continue;
                float c = Distance(at, from) + (axis >= 4 ? 60.0f : 0.0f);
                for (const BotSeen& e : m_sight.Enemies())
                    if (!IsBoss(e.kind))
                        c += std::max(0.0f, 200.0f - Distance(e.at, from)) + std::max(0.0f, 200.0f - Distance(e.at, to));
                if (c < best)
                    best = c, m_runAxis = axis, m_runSide = side;
            }
        if (m_runAxis < 0)
            return;
        ends(m_runAxis, m_runSide, from, to);
    }
    if (!m_running && Distance(at, from) < 30.0f)
        m_running = true;
    if (m_running && Distance(at, to) < 30.0f) {
        m_running = false;
        m_runAxis = -1;
    }
    m_spot = m_running ? to : from;
    m_hasSpot = true;
}

void BotTorVin::ChooseSpot(const DozeroClass& me)
{
    const Math::Point2D at = me.GetPosition();
    float best = 1e30f;
    for (float x = Actors::ArenaLeft + 70.0f; x <= Actors::ArenaRight - 70.0f; x += 30.0f)
        for (float y = Actors::ArenaBottom + 70.0f; y <= Actors::ArenaTop - 70.0f; y += 30.0f) {
            const Math::Point2D p(x, y);
            const float d = Distance(p, m_bossAt);
            float c = 0.5f * Distance(p, at);
            if (d < kGapNear)
                c += 0.05f * (kGapNear - d) * (kGapNear - d);
            if (d > kGapNear + 25.0f)
                c += 0.05f * (d - kGapNear - 25.0f) * (d - kGapNear - 25.0f);
            const float a = AngleTo(m_bossAt, p);
            const float ray = 30.0f * std::round(a / 30.0f);
            const float lateral = d * std::sin(std::fabs(AngleDiff(a, ray)) * kPi / 180.0f);
            const float clear = LaserClear(ray) + 25.0f;
            if (lateral < clear)
                c += 20.0f * (clear - lateral);
            for (const BotSeen& e : m_sight.Enemies()) {
                const float m = Distance(p, e.at);
                if (!IsBoss(e.kind) && m < 180.0f)
                    c += 0.02f * (180.0f - m) * (180.0f - m);
            }
            const float edgeX = std::min(x - Actors::ArenaLeft, Actors::ArenaRight - x);
            const float edgeY = std::min(y - Actors::ArenaBottom, Actors::ArenaTop - y);
            const float cornered = 200.0f - std::hypot(edgeX, edgeY);
            if (cornered > 0.0f)
                c += 0.05f * cornered * cornered;
            // Pinned on an edge by minions, no step is left to let a ray by.
            const float edge = std::min(edgeX, edgeY);
            if (edge < 130.0f)
                c += 0.2f * (130.0f - edge) * (130.0f - edge);
            if (c < best) {
                best = c;
                m_spot = p;
                m_hasSpot = true;
            }
        }
}

float BotTorVin::Cost(const Math::Point2D& to) const
{
    const float d = Distance(to, m_bossAt);
    const float walk = m_hasSpot ? 3.0f * Distance(to, m_spot) : 0.0f;
    switch (m_phase) {
    case Aimed: {
        // Its lasers all fly one strip out from where it stands.
        const float a = m_lasers.NewestAngle() * kPi / 180.0f;
        const Math::Vector2D v(to.x - m_bossAt.x, to.y - m_bossAt.y);
        const float along = v.x * std::cos(a) + v.y * std::sin(a);
        const float lateral = std::fabs(v.x * std::sin(a) - v.y * std::cos(a));
        const float clear = LaserClear(m_lasers.NewestAngle()) + 30.0f;
        return along > -60.0f && lateral < clear ? 4000.0f + 8000.0f * (1.0f - lateral / clear) : 0.0f;
    }
    case Open:
        return walk + (d < kGapNear - 30.0f ? 0.5f * (kGapNear - 30.0f - d) * (kGapNear - 30.0f - d) : 0.0f);
    case Armed:
        // Out of its reach until the run takes us in.
        if (m_running)
            return 3.0f * walk;
        return walk + (d < 515.0f ? (515.0f - d) * (515.0f - d) : 0.0f);
    default:
        return 0.0f;
    }
}

float BotTorVin::BossDistance() const
{
    switch (m_phase) {
    case Fight:
    case Aimed:
    case Warned:
        // Burst as soon as its splat covers the boss, a pellet fired from
        // here comes back as fast as one fired from closer.
        return 290.0f;
    case Open:
        return kGapNear + 10.0f;
    case Spiral:
        // Out of its reach when the spiral ends: the aimed volley then
        // waits for us.
        return NearInSpiral() ? kGapNear + 10.0f : 580.0f;
    case Armed:
        return 515.0f;
    default:
        return -1.0f;
    }
}

bool BotTorVin::NearInSpiral() const
{
    // Its picture runs, or its rays fly with time left to walk out.
    const int frame = m_sight.Frame();
    return m_phase == Spiral &&
           (frame - m_lasers.LastSpiral() > kLaserLife || frame - m_lasers.SpiralStart() < kSpiralFire - kWalkOut);
}
