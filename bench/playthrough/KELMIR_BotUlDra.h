#pragma once

#include "bench/playthrough/KELMIR_BotSeen.h"

#include <map>

class BossWatch;
class BotSight;
class DozeroClass;

// Ul-Dra's ways with the flame and the field. The flame hurts little by
// itself but sets whatever it sweeps burning, and a burn outlasts the flame:
// a minion that burns hot enough for long enough dies without another touch.
// So the flame goes from one minion to the next as soon as each is burning
// to death, rather than staying on one until it falls. The field halves what
// hurts and doubles the pace: worth setting off when a crowd or a boss's
// volley would otherwise wear Ul-Dra down, with some kept for the boss.
class BotUlDra {
public:
    BotUlDra(const BotSight& sight, const BossWatch& watch);

    // The minion to sweep next, or the boss when its burn needs keeping up;
    // `usual` is the choice made for every character.
    const BotSeen* ChooseTarget(const DozeroClass& me, const BotSeen* usual);
    bool WantsBomb(const DozeroClass& me) const;
    // Once a frame: where our field lies, as it shows.
    void Look(const DozeroClass& me);
    // What walking to `to` costs beyond what every character weighs: stepping
    // off our field while it lasts.
    float PlaceCost(const DozeroClass& me, const Math::Point2D& to) const;

    // An aimed volley's lasers are seen leaving the boss, along a strip
    // that may be aimed at the partner rather than at us.
    bool StripKnown() const;

    // The nearest field that shows lies within `reach` of `at`.
    bool FieldWithin(const Math::Point2D& at, float reach) const;

    // A charger that may rush now: not seen rushing within the rest that
    // follows a rush.
    bool ChargeReady(const BotSeen& e) const;

    // Burning hot enough for long enough to die of it, as its burning shows.
    static bool Doomed(const BotSeen& e);
    // How many frames a flame flies, how far, and the hottest burn it
    // builds up on a boss, at a player level.
    static int FlameLife(int level);
    static float FlameReach(int level);
    static float BurnCap(int level);
    // Frames before the second boss's spiral is due that the flame leaves
    // it: the burn then lasts through the spiral's picture and first rays,
    // and the walk out between its lines still takes less than the picture.
    static constexpr int SpiralLeave = 45;
    // Past the second boss's own level, where it need not fall for the
    // level to end: beside a partner Ul-Dra leaves it to the partner.
    static bool PastSecondBossLevel();
    // Half the side of the field.
    static constexpr float FieldHalf = 175.0f;
    // Frames of burn left below which the troll's is touched again: from
    // among the minions, the walk back into reach takes about that long.
    static constexpr int BurnShort = 60;

private:
    // The boss may be walked up to and burnt now: no volley on its way.
    bool BossOpen(const DozeroClass& me, const BotSeen& boss) const;
    // The second boss may be walked up to: no volley of its on its way.
    bool BossWalkable() const;
    // Past its own level the second boss is left to the partner's arrows.
    bool LeftToPartner() const;
    // The minions not yet burning to death that a flame toward `toward`
    // passes through.
    int InLine(const Math::Point2D& at, const BotSeen& toward, float reach) const;

    const BotSight& m_sight;
    const BossWatch& m_watch;
    int m_targetId;
    bool m_field;
    Math::Point2D m_fieldAt;
    int m_newestLaser;
    float m_newestLaserAngle;
    int m_newestLaserFrame;
    Math::Point2D m_stripFrom;
    Math::Vector2D m_stripDir;
    int m_stripUntil;
    std::map<int, int> m_rushSeen; // charger's id -> last frame seen rushing
};
