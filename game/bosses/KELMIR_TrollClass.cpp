/*
 * Behaviour of the final boss. ScriptUpdate gates on BeginFrame, runs the machine, and then counts
 * down the attack-phase, cool-down and bounce timers before the dodge check. The callbacks step
 * through chase and zap, vanish and teleport volleys, and share phaseTimer, volleyCounter and
 * attackPhaseTimer. The dodge code runs on every active frame after the machine and can replace
 * the velocity the machine set.
 */
#include "game/bosses/KELMIR_TrollClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "framework/Quillworks_Random.h"
#include "game/shots/KELMIR_CurrentZapperClass.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Machines.h"
#include "game/sound/KELMIR_EnemySoundClass.h"
#include "game/sound/KELMIR_TrollSoundClass.h"
#include "game/bosses/KELMIR_TrollEvadeParti1Class.h"
#include "game/bosses/KELMIR_TrollEvadeParti2Class.h"
#include "game/shots/KELMIR_TrollLaserClass.h"
#include "game/shots/KELMIR_Projectile.h"

#include <algorithm>
#include <cmath>

using Quillworks::FindObject;
using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(TrollClass)
KELMIR_REGISTER_SPRITE(TrollClass);

namespace {
void PlayTrollSound(const char* name, int trollId, bool restart, int hold, const Math::Point2D& at)
{
    if (TrollSoundClass* sound = FindObject<TrollSoundClass>(name))
        sound->Play(trollId, restart, hold, at);
}
} // namespace

TrollClass::TrollClass() : aiMachine(CreateStateMachine(this))
{
    ResetCounters();
}

TrollClass::TrollClass(const Actors::AnimationList& animations) : Boss(animations), aiMachine(CreateStateMachine(this))
{
    ResetCounters();
}

TrollClass::TrollClass(const TrollClass& other) : Boss(other), aiMachine(CloneMachine(other.aiMachine))
{
    ResetCounters();
    // The copy is renamed "troll", the name BeginFrame requires before the troll acts.
    SetName("troll");
    // Each copy spawns its chain of after-images: the first follows the troll and the second
    // follows the first. Without the first master, neither is made.
    auto* first = Actors::CloneMaster<TrollEvadeParti1Class>("mtrollevadeparti1");
    if (!first)
        return;
    first->SetPosition(GetPosition());
    first->followedId = GetID();
    Actors::AddToPlayLayer(first);
    if (auto* second = Actors::CloneMaster<TrollEvadeParti2Class>("mtrollevadeparti2")) {
        second->SetPosition(GetPosition());
        second->followedId = first->GetID();
        Actors::AddToPlayLayer(second);
    }
}

void TrollClass::ResetCounters()
{
    evadeTimer = evadeSide = bounceState = bounceTimer = 0;
    boxLeft = static_cast<int>(Actors::ArenaLeft) + 100;
    boxRight = static_cast<int>(Actors::ArenaRight) - 100;
    boxBottom = static_cast<int>(Actors::ArenaBottom) + 100;
    boxTop = static_cast<int>(Actors::ArenaTop) - 100;
    teleportAngle = 0.0f;
    volleyCounter = volleyLength = phaseTimer = attackPhaseTimer = attackPhaseLength = 0;
}

void TrollClass::Save(Core::File* file)
{
    Quillworks::Sprite::Save(file);
    aiMachine->Save(file);
}

void TrollClass::Load(Core::File* file)
{
    Quillworks::Sprite::Load(file);
    aiMachine->Load(file);
}

void TrollClass::OnStart()
{
    ResetStatus();
    Boss::OnStart();
    deathAnimation.clear();
    attackAnimation.clear();
    defaultAnimation.clear();
    ResetCounters();
    CreateHealthBar(40);
    SetStats(GameTables::Troll, Actors::Record().difficulty);
    // The troll starts in its attack phase with 600 frames, and each volley is 16 counter steps.
    attackPhaseLength = attackPhaseTimer = 600;
    volleyLength = 16;
}

void TrollClass::ScriptUpdate(float dt)
{
    if (!BeginFrame("troll"))
        return;
    UpdateStatusThen([&] {
        ChooseTarget();
        aiMachine->Update(this, dt);
    });
    if (attackCooldown > 0)
        --attackCooldown;
    // Counting down here, outside the machine, ends the attack phase even while the troll is in
    // ATTACK; StopAttacking then sends it back to CHASE.
    if (attackPhaseTimer > 0)
        --attackPhaseTimer;
    if (bounceTimer > 0)
        --bounceTimer;
    else
        bounceState = 0;
    UpdateEvade();
    UpdateAnimation();
    FaceTarget();
    UpdateHealthBar();
}

void TrollClass::ShowBars(bool visible)
{
    Quillworks::Sprite* fill = FindObjectById<Quillworks::Sprite>(healthBarId);
    Quillworks::Sprite* frame = FindObjectById<Quillworks::Sprite>(barId);
    if (fill && frame) {
        fill->SetVisible(visible);
        frame->SetVisible(visible);
    }
}

void TrollClass::ChaseEnter(float)
{
    ShowBars(true);
}

void TrollClass::ChaseUpdate(float)
{
    if (evadeTimer != 0)
        return;
    const Math::Vector2D u = TowardTarget();
    SetVelocity(Math::Vector2D(u.x * speed * 10.0f, u.y * speed * 10.0f));
}

void TrollClass::FireZapper(float)
{
    // This runs on every ATTACK entry. A pending cool-down or a lost target means nothing fires,
    // and the cool-down is reset even when the zapper master is missing.
    if (attackCooldown != 0 || !FindObjectById<PlayerTarget>(targetId))
        return;
    if (auto* zap = Actors::CloneMaster<CurrentZapperClass>("mcurrent")) {
        const Math::Vector2D u = TowardTarget();
        zap->SetPosition(GetPositionX() + u.x * 5.0f, GetPositionY() + u.y * 5.0f);
        zap->SetAngle(Math::VectorToAngle(u));
        Actors::AddToPlayLayer(zap);
        Actors::PlaySound<EnemySoundClass>("mcurrentsound", GetID(), 5, GetPosition());
    }
    PlayAttackAnimation(10);
    attackCooldown = attackInterval;
}

void TrollClass::AttackUpdate(float)
{
    if (evadeTimer == 0)
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void TrollClass::VanishEnter(float)
{
    SetOpacity(0.0f);
    phaseTimer = 120;
    ShowBars(false);
    PlayTrollSound("mtrollvanishsound", GetID(), true, 30, GetPosition());
}

void TrollClass::VanishUpdate(float)
{
    // phaseTimer starts at 120, so the troll stays invisible for 120 updates. Restoring opacity is
    // what makes IsVisible true and moves the machine to SPECIAL_ATTACK1.
    if (--phaseTimer <= 0)
        SetOpacity(1.0f);
}

void TrollClass::VanishExit(float)
{
    teleportAngle = 0.0f;
    // Resetting teleportAngle starts each volley phase's search from the same angle, and
    // phaseTimer now times the volley phase.
    phaseTimer = 300;
    SetOpacity(1.0f);
}

// The search advances 15 radians a try; when the circle around the target
// misses the box altogether the troll stays where it is.
void TrollClass::TeleportEnter(float)
{
    Actors::Record().AddNoContactObject(GetID());
    Math::Point2D p;
    if (NextTeleportPoint(teleportAngle, Math::Point2D(targetX, targetY), p)) {
        SetOldPosition(p);
        SetPosition(p);
    }
    volleyCounter = volleyLength;
}

bool TrollClass::NextTeleportPoint(float& angle, const Math::Point2D& around, Math::Point2D& at) const
{
    for (int i = 0; i < TeleportTries; ++i) {
        angle += 15.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        // (c - s)² + (c + s)² = 2, so every candidate point lies 300·√2 ≈ 424 units from the
        // target.
        const Math::Point2D p(around.x + 300.0f * (c - s), around.y + 300.0f * (c + s));
        if (p.x >= boxLeft && p.x <= boxRight && p.y >= boxBottom && p.y <= boxTop) {
            at = p;
            return true;
        }
    }
    return false;
}

void TrollClass::VolleyUpdate(float)
{
    // With volleyLength 16 the threshold is 4: counters 16 down to 4 fire, which is 13 lasers, and
    // counters 3 to 0 keep the troll invisible.
    if (static_cast<float>(volleyLength) * 0.25f > static_cast<float>(volleyCounter)) {
        SetOpacity(0.0f);
    } else {
        const Math::Vector2D d(targetX - GetPositionX(), targetY - GetPositionY());
        // Odd and even counters bend the aim 80 units to opposite sides of the line to the target,
        // so the lasers alternate left and right of it.
        Math::Vector2D b = (volleyCounter % 2 == 0) ? Math::Vector2D(-d.y, d.x) : Math::Vector2D(d.y, -d.x);
        b.Normalize();
        Math::Vector2D aim(d.x + 80.0f * b.x, d.y + 80.0f * b.y);
        aim.Normalize();
        if (FindObjectById<PlayerTarget>(targetId)) {
            if (auto* laser = Actors::CloneMaster<TrollLaserClass>("mtrolllaser")) {
                laser->SetPosition(GetPositionX() + aim.x * 5.0f, GetPositionY() + aim.y * 5.0f);
                laser->SetAngle(Math::VectorToAngle(aim));
                Actors::AddToPlayLayer(laser);
            }
        }
        if (volleyCounter % 2 == 0)
            Actors::PlaySound<EnemySoundClass>("mtrolllasersound", GetID(), 10, GetPosition());
    }
    --volleyCounter;
    // When phaseTimer runs out, refilling attackPhaseTimer makes IsVolleyPhaseOver true and sends
    // the troll back to CHASE.
    if (--phaseTimer <= 0)
        attackPhaseTimer = attackPhaseLength;
}

void TrollClass::TeleportExit(float)
{
    Actors::Record().RemoveNoContactObject(GetID());
    SetOpacity(1.0f);
}

bool TrollClass::IsVisible(float)
{
    return GetOpacity() != 0.0f;
}

bool TrollClass::CanAttack(float)
{
    return DistanceToTarget() < static_cast<float>(attackRange) && attackPhaseTimer > 0 && inArena;
}

bool TrollClass::IsAttackPhaseOver(float)
{
    return attackPhaseTimer == 0 && inArena;
}

bool TrollClass::IsVolleyPhaseOver(float)
{
    return attackPhaseTimer > 0;
}

bool TrollClass::IsVolleyDone(float)
{
    return volleyCounter == 0;
}

bool TrollClass::StopAttacking(float)
{
    return DistanceToTarget() > static_cast<float>(attackRange) || attackPhaseTimer == 0;
}

bool TrollClass::CanAttackAgain(float)
{
    return attackCooldown == 0 && attackPhaseTimer > 0;
}

void TrollClass::UpdateEvade()
{
    // While evadeTimer is 12 or more, the dodge is still fresh and no new one is looked for. An
    // arrow dodge (18) holds for 7 frames and a 24-frame dodge for 13.
    if (evadeTimer >= 12) {
        --evadeTimer;
        return;
    }
    if (evadeTimer > 0)
        --evadeTimer;
    else
        Actors::Record().RemoveNoContactObject(GetID());
    std::vector<Quillworks::GameObject*> shots;
    const char* const names[] = {"binaryflame", "vectorarrow", "paintrocket"};
    // Kinds are tried in the order flame, arrow, pellet, and the first projectile that starts a
    // dodge ends the search.
    for (int kind = 0; kind < 3; ++kind) {
        Quillworks::GetGameObjectsByName(names[kind], shots);
        for (Quillworks::GameObject* shot : shots)
            if (TryEvade(shot, kind))
                return;
    }
}

bool TrollClass::TryEvade(Quillworks::GameObject* projectile, int kind)
{
    static const float ranges[] = {200.0f, 250.0f, 400.0f};
    static const float cones[] = {0.7f, 0.7f, 0.5f};
    static const float windows[] = {40.0f, 35.0f, 140.0f};
    evadeSide = 0;
    if (!projectile)
        return false;
    // Arrows and pellets are dodged only while they fly.
    if (kind != 0) {
        auto* shot = dynamic_cast<Projectile*>(projectile);
        if (!shot || !shot->IsDodgeable())
            return false;
    }
    const Math::Point2D p = projectile->GetPosition();
    const Math::Point2D t = GetPosition();
    if (!(t.Distance(p) < ranges[kind]))
        return false;
    const Math::Vector2D u = projectile->GetDirection();
    Math::Vector2D w(t.x - p.x, t.y - p.y);
    const float along = w.Dot(u);
    Math::Vector2D unit = w;
    unit.Normalize();
    // The projectile must be heading at the troll: its direction and the unit vector from it to
    // the troll must agree by more than 0.7 (0.5 for pellets).
    if (!(unit.Dot(u) > cones[kind]))
        return false;
    Math::Vector2D g(t.y - p.y, p.x - t.x);
    g.Normalize();
    // g is perpendicular to w, so d is minus w's offset from the projectile's line, a signed miss
    // distance. For a flame (window 40), d = -25 gives side 1, d = 30 gives side 2, and d = 50
    // gives no dodge.
    const float d = Math::Vector2D(along * u.x, along * u.y).Dot(g);
    if (d > -windows[kind] && d <= 0.0f)
        evadeSide = 1;
    else if (d > 0.0f && d < windows[kind])
        evadeSide = 2;
    else
        return false;
    Math::Vector2D n(p.x - t.x, p.y - t.y);
    n.Normalize();
    const Math::Vector2D v = evadeSide == 1 ? Math::Vector2D(-35.0f * n.y, 35.0f * n.x)
                                            : Math::Vector2D(35.0f * n.y, -35.0f * n.x);
    EvadeMove(v, p);
    if (kind == 1)
        evadeTimer = 18;
    else
        evadeTimer = bounceState != 0 ? 48 : 24;
    Actors::Record().AddNoContactObject(GetID());
    return true;
}

void TrollClass::EvadeMove(Math::Vector2D v, const Math::Point2D& projectile)
{
    const float x = GetPositionX(), y = GetPositionY();
    // horizontal and vertical are +1 beyond the right or top box edge, -1 beyond the left or
    // bottom edge, and 0 inside. sx and sy point away from the projectile.
    const int horizontal = x > boxRight ? 1 : (x < boxLeft ? -1 : 0);
    const int vertical = y > boxTop ? 1 : (y < boxBottom ? -1 : 0);
    const float sx = x > projectile.x ? 1.0f : -1.0f;
    const float sy = y > projectile.y ? 1.0f : -1.0f;
    Math::Vector2D out = v;
    auto set = [this](int state) {
        bounceState = state;
        bounceTimer = 120;
    };
    auto clear = [this] { bounceState = bounceTimer = 0; };
    if (horizontal == 0 && vertical == 0) {
        // Inside the box, a component below sx or sy becomes 35 away from the projectile. For
        // example, with sx = 1 a v.x of -20 becomes 35, while a v.x of 20 is kept.
        out.x = v.x < sx ? 35.0f * sx : v.x;
        out.y = v.y < sy ? 35.0f * sy : v.y;
    } else if (horizontal == 0) {
        out.x = 35.0f * sx;
        out.y = vertical > 0 ? std::min(v.y, -35.0f) : std::max(v.y, 35.0f);
    } else if (vertical == 0) {
        out.x = horizontal > 0 ? std::min(v.x, -35.0f) : std::max(v.x, 35.0f);
        out.y = 35.0f * sy;
    } else {
        // Top-right and bottom-left turn one way, the other two corners the other.
        const bool rising = horizontal == vertical;
        // At a corner, the first dodge turns one component back with -10 and remembers its side. A
        // dodge on the opposite side while that bounce is remembered keeps pushing on the same
        // component, speeds up the other by 1.3, and forgets the bounce.
        const int own = evadeSide, other = evadeSide == 1 ? 2 : 1;
        const bool turnX = rising == (own == 1);
        if (bounceState == other) {
            out = turnX ? Math::Vector2D(1.3f * v.x, -10.0f * sy) : Math::Vector2D(-10.0f * sx, 1.3f * v.y);
            clear();
        } else {
            out = turnX ? Math::Vector2D(-10.0f * sx, v.y) : Math::Vector2D(v.x, -10.0f * sy);
            set(own);
        }
    }
    SetVelocity(out);
    // Dodge sounds play only while phaseTimer is exactly 0. RandomInt(0, 7) results 0 and 4 pick
    // the first sound, 1 the second and 2 the third; the rest give no sound.
    if (phaseTimer == 0) {
        const int r = Quillworks::RandomInt(0, 7);
        const char* sound = r == 0 || r == 4 ? "mtrollevadesound1"
                            : r == 1       ? "mtrollevadesound2"
                            : r == 2       ? "mtrollevadesound3"
                                           : nullptr;
        if (sound)
            PlayTrollSound(sound, GetID(), false, 0, GetPosition());
    }
}
