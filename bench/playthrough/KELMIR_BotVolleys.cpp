/*
 * Tells the second boss's spiral volleys from its aimed ones by the lasers that leave it. Each
 * laser within 60 of the boss is taken once, in order of its object id. It is compared with the
 * laser taken just before it: when the two left at most 6 frames apart and their angles differ by
 * under 2 degrees, it belongs to an aimed volley, otherwise to a spiral. See updates the frames
 * the getters report, and m_newest keeps a laser from being counted again on later frames.
 */
#include "bench/playthrough/KELMIR_BotVolleys.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_BotSeen.h"
#include "bench/playthrough/KELMIR_BotSight.h"

#include "game/bombs/KELMIR_DozeroProjectile.h"

#include <cmath>

using namespace BotGeometry;
using namespace BotKinds;

namespace {

// Lasers fly 70 frames: a turned one later than that starts a new spiral.
const int kLaserLife = 70;

} // namespace

// Reset sets the id and the volley frames. It leaves the angle and frame of the newest laser
// alone, so they are given a start here.
BotVolleys::BotVolleys() : m_newestAngle(0.0f), m_newestFrame(-1000)
{
    Reset();
}

void BotVolleys::Reset()
{
    m_newest = -1;
    // -1000 means "never". Differences such as frame - m_lastSpiral therefore start far above
    // kLaserLife, so the first turned laser always starts a spiral.
    m_lastSpiral = m_lastAimed = m_firstAimed = m_spiralStart = -1000;
}

void BotVolleys::See(const BotSeen& boss, const BotSight& sight)
{
    const int frame = sight.Frame();
    for (const BotSeen& shot : sight.Shots()) {
        const Projectile* laser = dynamic_cast<const Projectile*>(shot.object);
        // A laser is skipped unless it is within 60 of the boss, which means it is just leaving,
        // and its id is above the last one taken. The id test makes a laser count once, however
        // many frames it stays near.
        if (shot.kind != Laser || !laser || Distance(shot.at, boss.at) > 60.0f || shot.object->GetID() <= m_newest)
            continue;
        // A laser more than 6 frames after the one before is not classed at all; it only becomes
        // the reference. For example, a reference at 30 degrees and this laser at 60 are 30 apart,
        // so this one is a spiral laser.
        if (m_newest >= 0 && frame - m_newestFrame <= 6) {
            const bool aimed = std::fabs(AngleDiff(laser->angle, m_newestAngle)) < 2.0f;
            // The first aimed laser after a spiral laser opens a new aimed volley, so its frame
            // becomes FirstAimed.
            if (aimed && m_lastAimed < m_lastSpiral)
                m_firstAimed = frame;
            // A turned laser more than 70 frames after the last spiral laser starts a new spiral;
            // a closer one continues the old spiral.
            if (!aimed && frame - m_lastSpiral > kLaserLife)
                m_spiralStart = frame;
            (aimed ? m_lastAimed : m_lastSpiral) = frame;
        }
        // Every laser taken becomes the reference for the next, whether it was classed or not.
        m_newest = shot.object->GetID();
        m_newestAngle = laser->angle;
        m_newestFrame = frame;
    }
}
