/*
 * Drives the paint pellet through the machine from CreateStateMachine. Each active update steps
 * that machine and then runs HitTest. Cruise flies the pellet while frameCounter runs down.
 * Activate stops it when its owner fires. Explode switches to frame 1, scales the sprite by
 * sizeLevel and sets a 240-frame fade. HitTest works only on frame 1: the first such update
 * damages everything touched and sets hitDone, and every later one only slows minions on the
 * splat. SetLevel sets damage, stun, size and the 50-frame flight counter.
 */
#include "game/players/KELMIR_PaintRocketClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "core/Core_File.h"
#include "game/bosses/KELMIR_Boss.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/KELMIR_Machines.h"
#include "game/enemies/KELMIR_Minion.h"
#include "game/sound/KELMIR_PaintRocketHitSoundClass.h"

using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(PaintRocketClass)
KELMIR_REGISTER_SPRITE(PaintRocketClass);

PaintRocketClass::PaintRocketClass() : stunFrames(60), hitDone(false), sizeLevel(1)
{
    machine = CreateStateMachine(this);
}

PaintRocketClass::PaintRocketClass(const Actors::AnimationList& animations)
    : DozeroProjectile(animations), stunFrames(60), hitDone(false), sizeLevel(1)
{
    machine = CreateStateMachine(this);
}

// A copy clones the source's machine instead of building a new one, and its stun, hit and size
// fields go back to their defaults, so it needs SetLevel again.
PaintRocketClass::PaintRocketClass(const PaintRocketClass& other)
    : DozeroProjectile(other), stunFrames(60), hitDone(false), sizeLevel(1), machine(CloneMachine(other.machine))
{
    SetName("paintrocket");
}

// The sprite is written before the machine, and Load reads them in the same order, so the two
// methods must change together.
void PaintRocketClass::Save(Core::File* file)
{
    Quillworks::Sprite::Save(file);
    machine->Save(file);
}

void PaintRocketClass::Load(Core::File* file)
{
    Quillworks::Sprite::Load(file);
    machine->Load(file);
}

// Every call starts again from the base values, so a level of 0 or less leaves damage 50, stun 60,
// size 1. For level 6, odd k add 2.5 and even k add 5 (72.5 damage), k=3 and 6 add 6 stun frames
// (72), and k=5 raises the size to 2, which selects "PR_LEVEL2". Stun stops at 120 and size at 5.
void PaintRocketClass::SetLevel(int level)
{
    damage = 50.0f;
    stunFrames = 60;
    sizeLevel = 1;
    frameCounter = 50;
    for (int k = 1; k <= level; ++k) {
        damage += (k % 2 == 1) ? 2.5f : 5.0f;
        if (k % 3 == 0 && stunFrames < 120)
            stunFrames += 6;
        if (k % 5 == 0 && sizeLevel < 5)
            sizeLevel += 1;
    }
    SetCurrentAnimationName(Core::String("PR_LEVEL") + IntToString(sizeLevel), true);
}

void PaintRocketClass::OnStart()
{
    hitDone = false;
}

// While the object is inactive its velocity is zeroed and the machine is not stepped, so the
// counters freeze.
void PaintRocketClass::ScriptUpdate(float dt)
{
    if (!Actors::IsActive(*this, "paintrocket")) {
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return;
    }
    // The machine runs before HitTest, so the frame Explode switches to 1 is hit-tested in the
    // same update.
    machine->Update(this, dt);
    HitTest();
}

void PaintRocketClass::Cruise(float)
{
    if (frameCounter > 0)
        --frameCounter;
    Fly(25.0f);
}

bool PaintRocketClass::IsCounterDone(float)
{
    return frameCounter <= 0;
}

bool PaintRocketClass::IsOwnerFiring(float)
{
    // A failed lookup, for example when ownerId is still -1, returns false, and the pellet just
    // cruises until its counter ends.
    PlayerTarget* owner = FindObjectById<PlayerTarget>(ownerId);
    return owner && owner->FirePressed();
}

void PaintRocketClass::Activate(float)
{
    // A zero counter makes IsCounterDone true at ACTIVATED's next check, so a pellet stopped by
    // its owner bursts right after.
    frameCounter = 0;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void PaintRocketClass::CountDown(float)
{
    if (frameCounter > 0)
        --frameCounter;
}

void PaintRocketClass::Explode(float)
{
    SetCurrentFrameIndex(1, true);
    // For sizes 1 to 5 the scale runs from 2/3 up to 2, e.g. size 2 gives 1.0.
    const float scale = static_cast<float>(sizeLevel + 1) / 3.0f;
    SetScale(scale, scale);
    SetZOrder(-0.4f);
    if (PlayerTarget* owner = FindObjectById<PlayerTarget>(ownerId))
        owner->ClearPelletInFlight();
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    // FadeOut spends this: the splat stays opaque for 180 frames and fades over the last 60.
    frameCounter = 240;
    Actors::PlaySound<PaintRocketHitSoundClass>("mpaintrockethitsound", GetID(), 10, GetPosition());
}

void PaintRocketClass::HitTest()
{
    // Frame 1 is the burst frame that Explode sets, so a pellet still cruising hits nothing.
    if (GetCurrentFrameIndex() != 1)
        return;
    if (!hitDone) {
        // The one-time burst damages minions and slows them with factor 0 for stunFrames, and it
        // damages bosses without slowing them. Other players, never the owner, are slowed to 0.5
        // for 60 frames and take no damage. Setting hitDone afterwards also makes IsDodgeable
        // false.
        ForEachTouched([this](Quillworks::GameObject& other) {
            if (Actors::MinionNameIndex(other.GetName()) >= 0) {
                if (Minion* minion = FindObjectById<Minion>(other.GetID())) {
                    minion->TakeDamage(damage);
                    minion->Slow(0.0f, stunFrames);
                }
            }
            if (Actors::BossNameIndex(other.GetName()) >= 0)
                if (Boss* boss = FindObjectById<Boss>(other.GetID()))
                    boss->TakeDamage(damage);
            if (Actors::IsPlayerName(other.GetName()) && other.GetID() != ownerId)
                if (PlayerTarget* player = FindObjectById<PlayerTarget>(other.GetID()))
                    player->SlowDown(0.5f, 60);
        });
        hitDone = true;
        return;
    }
    // After the burst, each update re-slows minions standing on the splat.
    SlowMinionsOnSplat();
}
