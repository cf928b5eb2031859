#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"
#include "bench/playthrough/KELMIR_BotVolleys.h"

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

class BotSight;
class DozeroClass;

// The second boss starts its volleys only on a target within 500 of it; the
// arrows that fly straight reach a little further. Zub-Arkwel keeps to the
// band between.
const float kVolleyReach = 500.0f;
const float kKiteNear = 508.0f;
const float kKiteFar = 525.0f;

// A laser boss's volleys as they show: the special picture runs up to its
// last frame, then the lasers come. The first boss aims them all at the
// point where its target stood then; the second boss first sends a spiral
// along twelve fixed rays, then an aimed volley. Kept apart because this is
// the one thing a player has to remember across frames to stay alive.
class BossWatch {
public:
    BossWatch();

    void Watch(const DozeroClass& me, const BotSight& sight);

    // A laser boss is getting ready for a volley: its picture shows it.
    bool Preparing() const { return m_bossPreparing; }
    // The picture is one step from its last.
    bool VolleyImminent() const { return m_volleyImminent; }
    // Until this frame the second boss's volleys cannot come.
    int QuietUntil() const { return m_quietUntil; }
    // The strip an aimed volley flies along, until a frame.
    const Math::Point2D& StripFrom() const { return m_stripFrom; }
    const Math::Vector2D& StripDir() const { return m_stripDir; }
    int StripUntil() const { return m_stripUntil; }
    // The troll is in the arena; it has been out of sight this many frames
    // in a row (it vanishes for 120 before its volleys, and flickers out for
    // 3 between them).
    bool TrollHere() const { return m_trollHere; }
    int TrollHidden() const { return m_trollHidden; }
    // Where the spiral's rays start, until a frame.
    const Math::Point2D& SpiralFrom() const { return m_spiralFrom; }
    int SpiralUntil() const { return m_spiralUntil; }
    // The second boss's spiral, told from its lasers rather than its
    // picture: from the picture that follows a long chase until its rays
    // have flown past, or until an aimed laser follows. Its rays leave from
    // SecondBossAt().
    bool SpiralPhase() const { return m_spiralPhase; }
    // Its spiral's lasers are leaving it now.
    bool SpiralFiring() const;
    bool SecondBossHere() const { return m_secondHere; }
    // The second boss has been seen and is gone: the levels of chargers
    // before the troll, or the troll's.
    bool PastSecondBoss() const { return m_secondBoss >= 0 && !m_secondHere; }
    // Frames of chase until its spiral may come: it comes after 600 frames
    // of chase since the last one, once someone is within its reach.
    int SpiralDueIn() const { return 600 - m_sinceSpiral; }
    const Math::Point2D& SecondBossAt() const { return m_secondAt; }
    // Its spiral has come since its last aimed volley: the aimed one is owed
    // and comes on whoever is nearest once within its reach.
    bool AimedOwed() const { return m_lasers.LastSpiral() > m_lasers.LastAimed(); }

private:
    int m_watchedBoss;
    int m_lastSpecialFrame;
    int m_volleys;
    bool m_bossPreparing;
    bool m_volleyImminent;
    // The second boss: until m_quietUntil its volleys cannot come; after it
    // Zub-Arkwel keeps just out of their reach.
    int m_secondBoss;
    int m_quietUntil;
    int m_aimedLaser;
    int m_aimedLaserFrame;
    Math::Point2D m_stripFrom;
    Math::Vector2D m_stripDir;
    int m_stripUntil;
    Math::Point2D m_spiralFrom;
    int m_spiralUntil;
    bool m_trollHere;
    int m_trollHidden;
    // The second boss's lasers as they leave it: one after another 30
    // degrees apart in the spiral, all one way in the aimed volley.
    int m_frame;
    int m_chaseFrames;
    bool m_spiralPhase;
    bool m_spiralDue;
    BotVolleys m_lasers;
    bool m_secondHere;
    int m_sinceSpiral;
    Math::Point2D m_secondAt;
    // Follows the second boss's volleys; once a frame.
    void WatchSecondBoss(const BotSeen& boss, const BotSight& sight);
};
