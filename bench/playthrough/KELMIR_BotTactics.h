#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"
#include "bench/playthrough/KELMIR_BotSpiral.h"
#include "bench/playthrough/KELMIR_BotTorVin.h"

class BossWatch;
class BotSight;
class DozeroClass;

// What each character does differently: its weapon's reach, the distance it
// fights from, when it fires and when its bomb pays, and the field or shield
// it then stands in. Kept apart so the characters' ways are read in one place.
class BotTactics {
public:
    BotTactics(const BotSight& sight, const BossWatch& watch);

    // How near a laser boss's middle Tor-Vin alone bursts its pellet at a
    // player level: its splat, a square that grows with the level, then
    // still covers the boss's round 55.
    static float SplatBurst(int level);

    float Range(const DozeroClass& me) const;
    float IdealDistance(const DozeroClass& me, const BotSeen* target) const;
    // Zub-Arkwel alone keeps just out of the second boss's volley reach.
    bool Kites(const DozeroClass& me, const BotSeen& e) const;
    // Zub-Arkwel with a partner: nearest to the second boss, so that its
    // volleys come its way. The partner: further off than Zub-Arkwel.
    bool Shielding() const;
    bool BehindShield(const DozeroClass& me) const;
    bool Anchor() const;
    float Wary(const DozeroClass& me) const;
    bool WantsFire(const DozeroClass& me, const BotSeen& target, float aimError) const;
    bool WantsBomb(const DozeroClass& me) const;

    // The pellet was fired this frame.
    void Fired();
    // The bomb was set off this frame: its field or shield is stood in.
    void BombSetOff(const DozeroClass& me);

    // A field or shield of ours to stand in, until a frame.
    const Math::Point2D& AnchorAt() const { return m_anchor; }
    BotTorVin& TorVin() { return m_torVin; }
    const BotTorVin& TorVin() const { return m_torVin; }
    BotSpiral& Spiral() { return m_spiral; }
    const BotSpiral& Spiral() const { return m_spiral; }
    int AnchorUntil() const { return m_anchorUntil; }

    // A point lies across a line out from `from` at this angle, within reach.
    static bool OnLine(const Math::Point2D& from, float angle, const Math::Point2D& p, float reach, float slack);

private:
    // An enemy lies across a line out from us at this angle, within reach.
    bool LinedUp(const DozeroClass& me, float angle, float reach, float slack) const;

    const BotSight& m_sight;
    const BossWatch& m_watch;
    int m_lastShot;
    int m_lastBomb;
    Math::Point2D m_anchor;
    int m_anchorUntil;
    BotTorVin m_torVin;
    BotSpiral m_spiral;
};
