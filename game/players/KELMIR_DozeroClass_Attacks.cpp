/*
 * Each fire callback needs fire pressed, shows a line and clones a named projectile master through
 * Spawn. FinishShot then sets the pose, the cool-down and the sound. Each bomb callback first
 * passes StartBomb, which needs the bomb press, a bomb in stock and a zero bomb cool-down, and
 * spends one bomb. Both counters fall by one per frame, in the state's update, and the machines
 * re-enter only when they reach 0.
 */
#include "game/bombs/KELMIR_ArtBombClass.h"
#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/bombs/KELMIR_CSBombClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_GameTables.h"
#include "game/bombs/KELMIR_MathBombPartiClass.h"
#include "game/bombs/KELMIR_MathBombClass.h"
#include "game/players/KELMIR_PaintRocketClass.h"
#include "game/sound/KELMIR_DozeroSoundClass.h"
#include "game/players/KELMIR_VectorArrowClass.h"

using Quillworks::FindObject;

// The players' weapons and bombs: what the attack and bomb states do when
// they enter, count down while current, and test to re-enter.

bool DozeroClass::CanFire(float)
{
    return fireCooldownCounter == 0;
}

bool DozeroClass::CanFirePellet(float)
{
    // Also waits until ClearPelletInFlight is called for the last pellet.
    return fireCooldownCounter == 0 && !pelletInFlight;
}

bool DozeroClass::IsBombPressed(float)
{
    return bombPressed;
}

void DozeroClass::CountDownFireCooldown(float)
{
    if (fireCooldownCounter > 0)
        --fireCooldownCounter;
}

void DozeroClass::CountDownBombCooldown(float)
{
    if (bombCooldown > 0)
        --bombCooldown;
}

namespace {
// Sets the character's animation and shows its first frame.
void RestingPose(DozeroClass& player, const char* animation)
{
    player.SetCurrentAnimationName(animation, true);
    player.SetCurrentFrameIndex(0, true);
}
} // namespace

void DozeroClass::EndCSAttack(float)
{
    RestingPose(*this, GameTables::Character(GameRecord::CharacterCS).animation);
}

void DozeroClass::EndMathAttack(float)
{
    RestingPose(*this, GameTables::Character(GameRecord::CharacterMath).animation);
}

void DozeroClass::EndArtAttack(float)
{
    RestingPose(*this, GameTables::Character(GameRecord::CharacterArt).animation);
}

template <class P>
bool DozeroClass::Spawn(P* master, float angle)
{
    // Each shot carries the player's id, position and level, so P needs SetOwnerId, SetAngle and
    // SetLevel.
    P* shot = static_cast<P*>(master->Clone());
    shot->SetOwnerId(GetID());
    shot->SetPosition(GetPosition());
    shot->SetAngle(angle);
    shot->SetLevel(level);
    Actors::AddToPlayLayer(shot);
    return true;
}

void DozeroClass::FinishShot(const char* sound, int hold)
{
    SetCurrentFrameIndex(1, true);
    // The cool-down is truncated to whole frames, so a table value of 7.9 blocks firing for 7.
    fireCooldownCounter = static_cast<int>(fireCooldown);
    Actors::PlaySound<DozeroSoundClass>(sound, GetID(), hold, GetPosition());
}

void DozeroClass::FireBinaryFlame(float)
{
    if (!firePressed)
        return;
    Say("I want to be\n your friend.", 60);
    BinaryFlameClass* master = FindObject<BinaryFlameClass>("mbinaryflame");
    if (!master)
        return;
    Spawn(master, aimAngle);
    FinishShot("mbinaryflamesound", 35);
}

void DozeroClass::FireVectorArrows(float)
{
    if (!firePressed)
        return;
    Say("Pew pew!", 60);
    VectorArrowClass* master = FindObject<VectorArrowClass>("mvectorarrow");
    if (!master)
        return;
    // Two arrows at ±20 degrees, and from level 5 two more at ±40.
    Spawn(master, aimAngle + 20.0f);
    Spawn(master, aimAngle - 20.0f);
    if (level > 4) {
        Spawn(master, aimAngle + 40.0f);
        Spawn(master, aimAngle - 40.0f);
    }
    FinishShot("mvectorarrowfiresound", 5);
}

void DozeroClass::FirePaintPellet(float)
{
    if (!firePressed)
        return;
    Say("Go splat!", 60);
    PaintRocketClass* master = FindObject<PaintRocketClass>("mpaintrocket");
    if (!master)
        return;
    Spawn(master, aimAngle);
    // Blocks further pellets until ClearPelletInFlight.
    pelletInFlight = true;
    FinishShot("mpaintrocketfiresound", 5);
}

bool DozeroClass::StartBomb(const char* line)
{
    if (!bombPressed || bombs == 0 || bombCooldown != 0)
        return false;
    // The bomb is spent before any master is looked up, so it is used even when no bomb appears.
    bombs -= 1;
    Say(line, 180);
    return true;
}

void DozeroClass::SetOffArtBomb(float)
{
    if (!StartBomb("This is\n BLOOOOODY\n AWESOME!"))
        return;
    if (ArtBombClass* bomb = Actors::CloneMaster<ArtBombClass>("martbomb")) {
        bomb->SetPosition(GetPosition());
        bomb->SetOwnerId(GetID());
        Actors::AddToPlayLayer(bomb);
    }
    // The art and math bombs set the 300-frame cool-down whether or not a bomb spawned; the CS
    // bomb sets it only after spawning.
    bombCooldown = 300;
}

void DozeroClass::SetOffCSBomb(float)
{
    if (!StartBomb("I want to\n be your\n BEST FRIEND."))
        return;
    if (CSBombClass* bomb = Actors::CloneMaster<CSBombClass>("mcsbomb")) {
        bomb->SetOwnerId(GetID());
        bomb->SetPosition(GetPosition());
        Actors::AddToPlayLayer(bomb);
        bombCooldown = 300;
    }
}

void DozeroClass::SetOffMathBomb(float)
{
    if (!StartBomb("Eureka!\n PROTECT ME!"))
        return;
    if (MathBombClass* bomb = Actors::CloneMaster<MathBombClass>("mmathbomb")) {
        bomb->SetPosition(GetPosition());
        Actors::AddToPlayLayer(bomb);
        if (MathBombPartiClass* master = FindObject<MathBombPartiClass>("mmathbombparti")) {
            // Four particle systems at right angles, each tied to the bomb's id. The sound plays
            // only when the particle master exists.
            for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
                auto* particles = static_cast<MathBombPartiClass*>(master->Clone());
                particles->SetPosition(GetPosition());
                particles->bombId = bomb->GetID();
                particles->angle = angle;
                Actors::AddToPlayLayer(particles);
            }
            Actors::PlaySound<DozeroSoundClass>("mmathbombactivatesound", GetID(), 5, GetPosition());
        }
    }
    bombCooldown = 300;
}
