#include "bench/playthrough/KELMIR_PlayerBot.h"

#include "bench/playthrough/KELMIR_BotGeometry.h"
#include "bench/playthrough/KELMIR_PlayInput.h"

#include "framework/Quillworks_FindObject.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"
#include "game/bosses/KELMIR_TrollClass.h"

namespace {
// A minion nearer than this comes before the troll's landings.
const float kLandingOverMinion = 90.0f;
// The troll's velocity as a step a frame.
const float kPerFrame = 0.25f;
} // namespace

PlayerBot::PlayerBot(int player)
    : m_sight(player), m_tactics(m_sight, m_watch), m_place(m_sight, m_watch, m_tactics), m_aim(m_sight),
      m_ulDra(m_sight, m_watch), m_ulDraTroll(m_sight, m_watch, m_ulDra), m_bombsUsed(0), m_packsTaken(0), m_bombsSeen(-1), m_levelSeen(0), m_healthSeen(-1.0f), m_fireHeld(false),
      m_bombHeld(false)
{
    m_place.SetUlDra(&m_ulDra);
}

void PlayerBot::Count(const DozeroClass& me)
{
    // A pack taken shows as health or a bomb gained without a level-up;
    // a bomb set off as one bomb less.
    if (m_healthSeen >= 0.0f && me.level == m_levelSeen && me.health >= m_healthSeen + 19.0f)
        ++m_packsTaken;
    if (m_bombsSeen >= 0 && me.bombs == m_bombsSeen + 1)
        ++m_packsTaken;
    if (m_bombsSeen >= 0 && me.bombs < m_bombsSeen)
        m_bombsUsed += m_bombsSeen - me.bombs;
    m_levelSeen = me.level;
    m_healthSeen = me.health;
    m_bombsSeen = me.bombs;
}

void PlayerBot::Press(PlayInput& input, int key, int button, bool down)
{
    if (m_sight.Player() == 1)
        input.Hold(key, down);
    else
        input.HoldButton(button, down);
}

void PlayerBot::Play(PlayInput& input)
{
    m_sight.NextFrame();
    const bool one = m_sight.Player() == 1;
    const int keys[4] = {one ? Keys::D : Keys::Right, one ? Keys::A : Keys::Left, one ? Keys::W : Keys::Up,
                         one ? Keys::S : Keys::Down};
    DozeroClass* me = Quillworks::FindObject<DozeroClass>(one ? "dozero1" : "dozero2");
    if (!me) {
        for (int k : keys)
            input.Hold(k, false);
        Press(input, one ? Keys::K : 0, 0, false);
        Press(input, one ? Keys::N : 0, 2, false);
        if (one)
            input.Hold(Keys::J, false), input.Hold(Keys::L, false);
        m_fireHeld = m_bombHeld = false;
        m_healthSeen = -1.0f;
        m_bombsSeen = -1;
        return;
    }
    m_sight.Look(*me);
    Count(*me);
    m_watch.Watch(*me, m_sight);
    m_tactics.Spiral().Watch(*me);
    if (me->character == GameRecord::CharacterArt)
        m_tactics.TorVin().Watch(*me);
    const BotSeen* target = m_aim.ChooseTarget(*me);
    const bool ulDra = me->character == GameRecord::CharacterCS;
    if (ulDra) {
        m_ulDra.Look(*me);
        target = m_ulDraTroll.Active() ? m_ulDraTroll.ChooseTarget(*me) : m_ulDra.ChooseTarget(*me, target);
    }

    const int move = m_place.ChooseMove(*me, target, ulDra && m_ulDraTroll.Active() && m_ulDraTroll.Rescues(*me));
    input.Hold(keys[0], BotPlace::Moves[move][0] > 0);
    input.Hold(keys[1], BotPlace::Moves[move][0] < 0);
    input.Hold(keys[2], BotPlace::Moves[move][1] > 0);
    input.Hold(keys[3], BotPlace::Moves[move][1] < 0);

    bool fire = false;
    // Beside Ul-Dra, the troll's teleports are weighed too: its volleys go
    // where it will land, even while it is out of sight before it lands,
    // unless a minion is at our side.
    const DozeroClass* partner = dynamic_cast<const DozeroClass*>(m_sight.Partner());
    const bool leaps =
        me->character == GameRecord::CharacterMath && partner && partner->character == GameRecord::CharacterCS;
    BotSeen unseen{};
    if (leaps && (!target || (target->kind != BotKinds::Troll &&
                              BotGeometry::Distance(me->GetPosition(), target->at) >= kLandingOverMinion))) {
        TrollClass* troll = Quillworks::FindObject<TrollClass>("troll");
        if (troll && troll->GetOpacity() <= 0.0f && BotTroll::Foreseen(*troll)) {
            Math::Vector2D v;
            troll->GetVelocity(v);
            unseen = BotSeen{troll, troll->GetPosition(), Math::Vector2D(v.x * kPerFrame, v.y * kPerFrame), 24.0f,
                             BotKinds::Troll};
            target = &unseen;
        }
    }
    if (target) {
        // The troll steps aside from arrows: a volley goes where its steps
        // take it, and only when some arrows will land.
        const bool volley = me->character == GameRecord::CharacterMath && target->kind == BotKinds::Troll;
        if (volley) {
            const Math::Point2D partnerAt = partner ? partner->GetPosition() : Math::Point2D();
            m_troll.ForetellLeaps(target->object, me->GetPosition(), leaps ? &partnerAt : nullptr);
        }
        float aim = volley ? m_troll.BestAim(*me, *target) : m_aim.AimFor(*me, *target);
        // The one of the two whose fall ends the game stays on the usual aim
        // and distance: pressed to the troll's side it fell sooner.
        if (ulDra && target->kind == BotKinds::Troll && m_ulDraTroll.Active() && !m_tactics.Anchor())
            aim = m_ulDraTroll.Aim(*me, *target, aim);
        m_aim.SetAim(input, *me, aim);
        fire = volley ? m_troll.Hits(*me, *target, me->aimAngle) > 0
                      : m_tactics.WantsFire(*me, *target, BotGeometry::AngleDiff(aim, me->aimAngle));
    } else if (one) {
        input.Hold(Keys::J, false);
        input.Hold(Keys::L, false);
    }
    if (me->character == GameRecord::CharacterArt) {
        // A press is what counts: let go in between.
        fire = fire && !m_fireHeld;
        if (fire && !m_sight.Pellet())
            m_tactics.Fired();
    }
    Press(input, Keys::K, 0, fire);
    m_fireHeld = fire;

    const bool bomb = !m_bombHeld && (!ulDra                   ? m_tactics.WantsBomb(*me)
                                     : m_ulDraTroll.Active() ? m_ulDraTroll.WantsBomb(*me)
                                                             : m_ulDra.WantsBomb(*me));
    Press(input, Keys::N, 2, bomb);
    m_bombHeld = bomb;
    // Ul-Dra keeps to its field by its own weighing.
    if (bomb && !ulDra)
        m_tactics.BombSetOff(*me);
}
