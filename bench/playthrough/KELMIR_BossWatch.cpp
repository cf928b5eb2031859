#include "bench/playthrough/KELMIR_BossWatch.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSight.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Sprite.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// Its volleys come again 600 frames of chase after the aimed one ends (and
// after it arrives): until then it may be fought from close by, leaving time
// to walk back out of their reach.
const int kQuiet = 420;

} // namespace

BossWatch::BossWatch()
    : m_watchedBoss(-1), m_lastSpecialFrame(-1), m_volleys(0), m_bossPreparing(false), m_volleyImminent(false),
      m_secondBoss(-1), m_quietUntil(0), m_aimedLaser(-1), m_aimedLaserFrame(-1000), m_stripUntil(0), m_spiralUntil(0),
      m_trollHere(false), m_trollHidden(0), m_frame(0), m_chaseFrames(0), m_spiralPhase(false), m_spiralDue(true),
      m_secondHere(false), m_sinceSpiral(0)
{
}

bool BossWatch::SpiralFiring() const
{
    return m_frame - m_lasers.LastSpiral() <= 4 && m_lasers.LastSpiral() > m_lasers.LastAimed();
}

void BossWatch::WatchSecondBoss(const BotSeen& e, const BotSight& sight)
{
    const int frame = sight.Frame();
    if (!m_secondHere)
        m_sinceSpiral = 0;
    m_secondAt = e.at;
    m_lasers.See(e, sight);
    const int lastSpiral = m_lasers.LastSpiral(), lastAimed = m_lasers.LastAimed();
    // The spiral comes first after a long chase; a picture after a short
    // break is the aimed volley that waited for us to come near.
    if (lastSpiral == frame)
        m_sinceSpiral = 0;
    if (!Shows(e.object, "SPECIAL")) {
        ++m_sinceSpiral;
        if (++m_chaseFrames > 100)
            m_spiralDue = true;
    } else {
        if (m_chaseFrames > 0 && m_spiralDue)
            m_spiralPhase = true;
        m_chaseFrames = 0;
        m_spiralDue = false;
    }
    // Its rays have flown past anyone within 500 half a second after the
    // last; an aimed laser ends it at once.
    if (lastAimed > lastSpiral && lastAimed >= frame - 1)
        m_spiralPhase = false;
    const bool fired = lastSpiral > frame - 400;
    if ((fired || !Shows(e.object, "SPECIAL")) && frame - lastSpiral > 30)
        m_spiralPhase = false;
}

void BossWatch::Watch(const DozeroClass& me, const BotSight& sight)
{
    const int frame = sight.Frame();
    m_frame = frame;
    m_bossPreparing = m_volleyImminent = false;
    bool second = false;
    for (const BotSeen& e : sight.Enemies())
        if (IsSecondBoss(e) && !second) {
            second = true;
            WatchSecondBoss(e, sight);
        }
    m_secondHere = second;
    if (!second)
        m_spiralPhase = false;
    std::vector<Quillworks::GameObject*> trolls;
    Quillworks::GetGameObjectsByName("troll", trolls);
    m_trollHere = !trolls.empty();
    if (m_trollHere && trolls[0]->GetOpacity() <= 0.0f)
        ++m_trollHidden;
    else
        m_trollHidden = 0;
    for (const BotSeen& e : sight.Enemies()) {
        const Quillworks::Sprite* boss = dynamic_cast<const Quillworks::Sprite*>(e.object);
        if (e.kind != LaserBoss || !boss)
            continue;
        if (IsSecondBoss(e)) {
            if (e.object->GetID() != m_secondBoss) {
                m_secondBoss = e.object->GetID();
                m_quietUntil = frame + kQuiet;
            }
            // Aimed lasers: two in a row our way, which the spiral's turning
            // rays never are.
            const float toMe = AngleTo(e.at, me.GetPosition());
            for (const BotSeen& shot : sight.Shots()) {
                const Projectile* laser = dynamic_cast<const Projectile*>(shot.object);
                if (shot.kind != Laser || !laser || Distance(shot.at, e.at) > 50.0f ||
                    std::fabs(AngleDiff(laser->angle, toMe)) > 5.0f || shot.object->GetID() == m_aimedLaser)
                    continue;
                if (frame - m_aimedLaserFrame <= 10)
                    m_quietUntil = frame + kQuiet;
                m_aimedLaser = shot.object->GetID();
                m_aimedLaserFrame = frame;
            }
        }
        if (e.object->GetID() != m_watchedBoss || !Shows(boss, "SPECIAL")) {
            m_watchedBoss = e.object->GetID();
            m_lastSpecialFrame = -1;
            m_volleys = 0;
        }
        if (!Shows(boss, "SPECIAL"))
            return;
        const int index = boss->GetCurrentFrameIndex();
        const int last = boss->GetFramesCount(boss->GetCurrentAnimationIndex()) - 1;
        if (index == last && m_lastSpecialFrame != last) {
            ++m_volleys;
            const bool spiral = Shows(boss, "BOSS2") && m_volleys == 1;
            if (spiral) {
                m_spiralFrom = e.at;
                m_spiralUntil = frame + 380;
            } else {
                const Math::Point2D at = me.GetPosition();
                const float d = std::max(Distance(at, e.at), 1.0f);
                m_stripFrom = e.at;
                m_stripDir = Math::Vector2D((at.x - e.at.x) / d, (at.y - e.at.y) / d);
                m_stripUntil = frame + 380;
            }
        }
        // The second boss's first volley is its spiral: clear of its rays
        // before it starts.
        if (Shows(boss, "BOSS2") && m_volleys == 0) {
            m_spiralFrom = e.at;
            m_spiralUntil = std::max(m_spiralUntil, frame + 2);
        }
        m_lastSpecialFrame = index;
        // A laser just out of the boss and aimed our way: its strip, even
        // when no picture warned of it (the second boss's aimed volley comes
        // straight after its spiral once we are within its reach).
        const Math::Point2D at = me.GetPosition();
        const float toMe = AngleTo(e.at, at);
        for (const BotSeen& shot : sight.Shots()) {
            const Projectile* laser = dynamic_cast<const Projectile*>(shot.object);
            if (shot.kind != Laser || !laser || Distance(shot.at, e.at) > 80.0f ||
                std::fabs(AngleDiff(laser->angle, toMe)) > 20.0f)
                continue;
            const float a = laser->angle * kPi / 180.0f;
            m_stripFrom = e.at;
            m_stripDir = Math::Vector2D(std::cos(a), std::sin(a));
            m_stripUntil = std::max(m_stripUntil, frame + 320);
        }
        // Before the volley that is aimed: its picture runs, no strip yet.
        m_bossPreparing = index != last && !(Shows(boss, "BOSS2") && m_volleys == 0);
        m_volleyImminent = m_bossPreparing && index == last - 1;
        return;
    }
}
