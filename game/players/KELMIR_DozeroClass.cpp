/*
 * Runs one player character from its start in a level to its end. OnStart resets every field,
 * reads the character and its saved experience from the game record, zeroes both players' bomb and
 * experience bars, and makes the speech bubble and this player's CS bomb particles. Each unpaused
 * frame of the main level, ScriptUpdate reads the keys or mouse, moves the player, runs the
 * current character's attack and bomb machines, and raises the level when the threshold is
 * reached. It then redraws the HUD texts, bars, speech bubble and portrait. Experience goes back
 * to the record on death or end, and only while no game was loaded since the start.
 */
#include "game/players/KELMIR_DozeroClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "core/Core_File.h"
#include "framework/Quillworks_Text.h"
#include "game/bombs/KELMIR_ArtBombClass.h"
#include "game/players/KELMIR_BinaryFlameClass.h"
#include "game/bombs/KELMIR_CSBombClass.h"
#include "game/bombs/KELMIR_CSBombPartiClass.h"
#include "game/KELMIR_Machines.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_GameTables.h"
#include "game/KELMIR_Keys.h"
#include "game/bombs/KELMIR_MathBombClass.h"
#include "game/screens/KELMIR_MouseClass.h"
#include "game/players/KELMIR_PaintRocketClass.h"

#include "game/players/KELMIR_VectorArrowClass.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <algorithm>

using Quillworks::FindObject;
using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(DozeroClass)
KELMIR_REGISTER_SPRITE(DozeroClass);

namespace {
// Shown for 120 frames by TakeDamage on every hit.
const char* const kHurtLine = "\nYUHITME\n LIKTAT!";
} // namespace

DozeroClass::DozeroClass()
{
    // Fields come first. The machines are then built with this object as their owner.
    ResetFields();
    BuildMachines();
}

DozeroClass::DozeroClass(const Actors::AnimationList& animations) : PlayerTarget(animations)
{
    ResetFields();
    BuildMachines();
}

// Only the sprite part and the machines are copied; OnStart sets the rest.
DozeroClass::DozeroClass(const DozeroClass& other) : PlayerTarget(other)
{
    ResetFields();
    attackCS = CloneMachine(other.attackCS);
    attackMath = CloneMachine(other.attackMath);
    attackArt = CloneMachine(other.attackArt);
    bombArt = CloneMachine(other.bombArt);
    bombCS = CloneMachine(other.bombCS);
    bombMath = CloneMachine(other.bombMath);
}

DozeroClass::~DozeroClass() {}

// Level-1 defaults. Thresholds and maximum health come from GameTables for level 1. Health starts
// at a fixed 100 rather than MaxHealth(1).
void DozeroClass::ResetFields()
{
    speedFactor = 1.0f;
    speed = 0.0f;
    character = 0;
    aimAngle = 0.0f;
    fireCooldownCounter = 0;
    fireCooldown = 0.0f;
    health = 100.0f;
    level = 1;
    slowTimer = 0;
    firePressed = false;
    experience = 0;
    defence = 1.0f;
    nextThreshold = static_cast<float>(GameTables::NextThreshold(1));
    maxHealth = static_cast<float>(GameTables::MaxHealth(1));
    pelletInFlight = false;
    healthFraction = 1.0f;
    experienceFraction = 0.0f;
    barAnchor1 = -332.0f;
    displayName.clear();
    bombPressed = false;
    speechBubbleId = -1;
    speechTextId = -1;
    speechTimer = 0;
    speechText.clear();
    bombs = 5;
    maxBombs = 5;
    bombFraction = 1.0f;
    barAnchor2 = 324;
    bombCooldown = 0;
    previousThreshold = 0;
    partnerNear = false;
}

void DozeroClass::BuildMachines()
{
    attackCS = CreateAttackCSMachine(this);
    attackMath = CreateAttackMathMachine(this);
    attackArt = CreateAttackArtMachine(this);
    bombArt = CreateBombArtMachine(this);
    bombCS = CreateBombCSMachine(this);
    bombMath = CreateBombMathMachine(this);
}

// The sprite part and then the six machines, in the same order as Load reads them back; changing
// the order in one of the two breaks the other.
void DozeroClass::Save(Core::File* file)
{
    Quillworks::Sprite::Save(file);
    for (Machine* machine : {attackCS.Get(), attackMath.Get(), attackArt.Get(), bombArt.Get(), bombCS.Get(), bombMath.Get()})
        machine->Save(file);
}

void DozeroClass::Load(Core::File* file)
{
    Quillworks::Sprite::Load(file);
    for (Machine* machine : {attackCS.Get(), attackMath.Get(), attackArt.Get(), bombArt.Get(), bombCS.Get(), bombMath.Get()})
        machine->Load(file);
}

void DozeroClass::OnStart()
{
    // StoreExperience checks these two values; a player that never started, or one whose game was
    // loaded since, writes nothing.
    m_started = true;
    m_loadsAtStart = Actors::Record().loadCount;
    // Puts back every default, whatever a copy or an earlier run left behind.
    ResetFields();
    // Either player's start zeroes both players' bomb bars. UpdateBombDisplay rescales them on the
    // first update.
    for (const char* bar : {"bomb_bar1", "bomb_bar2"})
        if (Quillworks::Sprite* sprite = FindObject<Quillworks::Sprite>(bar))
            sprite->SetScaleX(0.0f);
    InitCharacter();
    speechBubbleId = -1;
    speechTextId = -1;
    speechTimer = 0;
    speechText.clear();
    // The two id fields passed here are the ones UpdateSpeechBubble and Destroy look the bubble
    // and its text up by.
    CreateSpeechBubble();
    for (const char* bar : {"exp_bar1", "exp_bar2"})
        if (Quillworks::Sprite* sprite = FindObject<Quillworks::Sprite>(bar))
            sprite->SetScaleX(0.0f);
    // Every character gets a clone of each CS bomb particle master, tagged with this player's id.
    // Nothing is cloned unless both masters exist.
    CSBombPartiClass* first = FindObject<CSBombPartiClass>("mcsbombparti1");
    CSBombPartiClass* second = FindObject<CSBombPartiClass>("mcsbombparti2");
    if (first && second) {
        for (CSBombPartiClass* master : {first, second}) {
            auto* clone = static_cast<CSBombPartiClass*>(master->Clone());
            clone->ownerId = GetID();
            Actors::AddToPlayLayer(clone);
        }
    }
}

// Experience earned in a level that ends without the player's death (a
// restart, a return to the menu) is kept too.
void DozeroClass::OnEnd()
{
    Quillworks::Sprite::OnEnd();
    StoreExperience();
}

// The record's character is read only for the names dozero1 and dozero2; any other name keeps the
// current value. Table stats are applied only when that value is in range.
void DozeroClass::InitCharacter()
{
    GameRecord& record = Actors::Record();
    const bool one = Actors::Is(GetName(), "dozero1");
    const bool two = Actors::Is(GetName(), "dozero2");
    if (one)
        character = record.player1Character;
    else if (two)
        character = record.player2Character;
    const bool known = character >= 0 && character < GameRecord::CharacterCount;
    if (known) {
        const GameTables::CharacterStats& stats = GameTables::Character(character);
        speed = stats.speed;
        fireCooldown = stats.fireCooldown;
        defence = stats.defence;
        displayName = stats.displayName;
    }
    level = 1;
    nextThreshold = static_cast<float>(GameTables::NextThreshold(level));
    previousThreshold = 0;
    experience = 0;
    if ((one || two) && known)
        experience = record.GetExperience(one ? 0 : 1, character);
    SetInfoText();
    // Adding 0 only recomputes the experience fraction and redraws its bar.
    AddExperience(0);
}

void DozeroClass::SetInfoText()
{
    // Builds text such as "Lvl 3 " followed by the display name, tinted with the table's RGBA
    // colour when the character is known.
    Quillworks::Text* info = FindObject<Quillworks::Text>(IsPlayerOne() ? "p1_info_txt" : "p2_info_txt");
    if (!info)
        return;
    info->SetText(Core::String("Lvl ") + IntToString(level) + " " + displayName);
    if (character >= 0 && character < GameRecord::CharacterCount) {
        const float* c = GameTables::Character(character).infoColor;
        info->SetModulationColor(Math::Color(c[0], c[1], c[2], c[3]));
    }
}

void DozeroClass::ScriptUpdate(float dt)
{
    // Outside the main level or while paused, the player stops and keeps its facing, and neither
    // machines nor HUD run.
    if (!Actors::InMainLevel() || Actors::IsPaused()) {
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        ApplyAim();
        return;
    }
    // Input comes first, so the machines see this frame's fire and bomb presses. The level check
    // follows them, so it sees experience gained from this frame's hits.
    HandleInput();
    UpdateStateMachines(dt);
    CheckLevelUp();
    UpdateHealthText();
    UpdateExperienceText();
    UpdateBombDisplay();
    // Numpad0 adds exactly what is left to the threshold. With threshold 100 and 70 experience it
    // adds 30, and the level rises on the next frame's check.
    if (Input::Keyboard* keyboard = Input::GetKeyboard())
        if (keyboard->IsTriggered(Keys::Numpad0))
            AddExperience(static_cast<int>(nextThreshold - static_cast<float>(experience)));
    UpdateSpeechBubble();
    UpdateHudPortrait();
    CheckPartnerNear();
}

// No wall fences the arena, since the enemies walk in from outside it; a
// player is held on its edge instead, where the camera still shows it.
void DozeroClass::KeepInArena(Math::Vector2D& velocity)
{
    // The position is clamped to the arena rectangle. SetOldPosition gets the clamped point only
    // when clamping moved it.
    Math::Point2D p = GetPosition();
    const Math::Point2D was = p;
    p.x = std::min(std::max(p.x, Actors::ArenaLeft), Actors::ArenaRight);
    p.y = std::min(std::max(p.y, Actors::ArenaBottom), Actors::ArenaTop);
    if (p.x != was.x || p.y != was.y)
        SetOldPosition(p);
    // Only the outward part of the velocity is dropped, so a player on the edge can still walk
    // back in or slide along it.
    if ((p.x <= Actors::ArenaLeft && velocity.x < 0.0f) || (p.x >= Actors::ArenaRight && velocity.x > 0.0f))
        velocity.x = 0.0f;
    if ((p.y <= Actors::ArenaBottom && velocity.y < 0.0f) || (p.y >= Actors::ArenaTop && velocity.y > 0.0f))
        velocity.y = 0.0f;
}

void DozeroClass::HandleInput()
{
    Input::Keyboard* keyboard = Input::GetKeyboard();
    Input::Mouse* mouse = Input::GetMouse();
    if (!keyboard)
        return;
    const bool one = IsPlayerOne();
    const int up = one ? Keys::W : Keys::Up;
    const int left = one ? Keys::A : Keys::Left;
    const int down = one ? Keys::S : Keys::Down;
    const int right = one ? Keys::D : Keys::Right;
    const bool u = keyboard->IsPressed(up), l = keyboard->IsPressed(left);
    const bool d = keyboard->IsPressed(down), r = keyboard->IsPressed(right);
    // With speed 2 and no slow-down, v is 20. Diagonals put v on both axes, so they are about 1.41
    // times as fast as straight moves. When opposite keys are held, up beats down and right beats
    // left.
    const float v = speed * speedFactor * 10.0f;
    Math::Vector2D velocity(0.0f, 0.0f);
    if (u && r)
        velocity = Math::Vector2D(v, v);
    else if (u && l)
        velocity = Math::Vector2D(-v, v);
    else if (d && r)
        velocity = Math::Vector2D(v, -v);
    else if (d && l)
        velocity = Math::Vector2D(-v, -v);
    else if (u)
        velocity = Math::Vector2D(0.0f, v);
    else if (d)
        velocity = Math::Vector2D(0.0f, -v);
    else if (r)
        velocity = Math::Vector2D(v, 0.0f);
    else if (l)
        velocity = Math::Vector2D(-v, 0.0f);
    KeepInArena(velocity);
    SetVelocity(velocity);

    // A character out of the table fires while the key is down.
    const bool held = character < 0 || character >= GameRecord::CharacterCount ||
                      GameTables::Character(character).fireHeld;
    if (one) {
        // J turns 5 degrees per frame and wins over L. Wrapping keeps the angle within 0 to 360;
        // 358 + 5 gives 3 and 0 - 5 gives 355.
        if (keyboard->IsPressed(Keys::J)) {
            aimAngle += 5.0f;
            if (aimAngle > 360.0f)
                aimAngle -= 360.0f;
        } else if (keyboard->IsPressed(Keys::L)) {
            aimAngle -= 5.0f;
            if (aimAngle < 0.0f)
                aimAngle += 360.0f;
        }
        ApplyAim();
        firePressed = held ? keyboard->IsPressed(Keys::K) : keyboard->IsTriggered(Keys::K);
        bombPressed = keyboard->IsTriggered(Keys::N);
        return;
    }
    // Player two faces the object named "mouse". Without it, the last angle stays.
    if (MouseClass* cursor = FindObject<MouseClass>("mouse")) {
        aimAngle = Actors::AngleTowards(GetPosition(), cursor->GetPosition());
        ApplyAim();
    }
    // With no mouse, player two can neither fire nor bomb.
    firePressed = mouse && (held ? mouse->IsPressed(Buttons::Left) : mouse->IsTriggered(Buttons::Left));
    bombPressed = mouse && mouse->IsTriggered(Buttons::Right);
}

void DozeroClass::ApplyAim()
{
    Actors::FaceAngle(*this, aimAngle);
}

void DozeroClass::UpdateStateMachines(float dt)
{
    // The slow factor stays until the update after slowTimer has reached 0, then it returns to 1.
    if (slowTimer > 0)
        --slowTimer;
    else
        speedFactor = 1.0f;
    // Destroy is requested, but this frame's machines still run.
    if (health <= 0.0f)
        Destroy();
    // Only the pair for the current character is updated. A character outside the table runs no
    // machine.
    switch (character) {
    case GameRecord::CharacterCS:
        attackCS->Update(this, dt);
        bombCS->Update(this, dt);
        break;
    case GameRecord::CharacterMath:
        attackMath->Update(this, dt);
        bombMath->Update(this, dt);
        break;
    case GameRecord::CharacterArt:
        attackArt->Update(this, dt);
        bombArt->Update(this, dt);
        break;
    default:
        break;
    }
}

void DozeroClass::Destroy()
{
    // A second call does nothing, so experience is stored once. Bubble and text are destroyed only
    // when both are found.
    if (IsDestroyRequested())
        return;
    Quillworks::Sprite::Destroy();
    Quillworks::Sprite* bubble = FindObjectById<Quillworks::Sprite>(speechBubbleId);
    Quillworks::Text* text = FindObjectById<Quillworks::Text>(speechTextId);
    if (bubble && text) {
        bubble->Destroy();
        text->Destroy();
    }
    StoreExperience();
}

void DozeroClass::CheckPartnerNear()
{
    // Only in two-player games. If the partner is not found, partnerNear keeps its last value.
    if (!Actors::Record().twoPlayers)
        return;
    if (DozeroClass* other = FindObject<DozeroClass>(IsPlayerOne() ? "dozero2" : "dozero1"))
        partnerNear = GetPosition().Distance(other->GetPosition()) < 40.0f;
}

// ---- status ----

void DozeroClass::UpdateBar(const char* role, float fraction)
{
    // Names the bar for this player, e.g. "health_bar1". At fraction 0.5 it is drawn at half
    // scale, 28 units left of the anchor; at 0 it sits 56 units left.
    Core::String name = Core::String(role) + (IsPlayerOne() ? "1" : "2");
    Quillworks::Sprite* bar = FindObject<Quillworks::Sprite>(name);
    if (!bar)
        return;
    const float anchor = IsPlayerOne() ? barAnchor1 : static_cast<float>(barAnchor2);
    bar->SetScaleX(fraction);
    bar->SetPositionX(anchor - (1.0f - fraction) * 56.0f);
}

void DozeroClass::Say(const char* line, int frames)
{
    speechText = line;
    speechTimer = frames;
}

void DozeroClass::TakeDamage(float damage)
{
    // Defence divides the damage: 20 damage with defence 2 costs 10 health. Health is clamped at
    // 0, and frame 2 shows the hit.
    health -= damage / defence;
    Say(kHurtLine, 120);
    if (health <= 0.0f)
        health = 0.0f;
    SetCurrentFrameIndex(2, true);
    healthFraction = health / maxHealth;
    UpdateBar("health_bar", healthFraction);
}

void DozeroClass::Heal(float amount)
{
    health += amount;
    if (health > maxHealth)
        health = maxHealth;
    healthFraction = health / maxHealth;
    UpdateBar("health_bar", healthFraction);
}

void DozeroClass::AddExperience(int amount)
{
    experience += amount;
    // The fraction covers only the current level. With thresholds 100 and 250 and 175 experience,
    // it is 0.5.
    experienceFraction = (static_cast<float>(experience) - static_cast<float>(previousThreshold)) /
                         (nextThreshold - static_cast<float>(previousThreshold));
    UpdateBar("exp_bar", experienceFraction);
}

void DozeroClass::CheckLevelUp()
{
    // Raises at most one level per call. Heal(maxHealth) fills health to the new maximum. The
    // experience bar is drawn empty until the next AddExperience recomputes it.
    if (nextThreshold > static_cast<float>(experience))
        return;
    Say("Level up!", 180);
    level += 1;
    previousThreshold = static_cast<int>(nextThreshold);
    nextThreshold = static_cast<float>(GameTables::NextThreshold(level));
    maxHealth = static_cast<float>(GameTables::MaxHealth(level));
    Heal(maxHealth);
    Actors::Record().CountLevel(IsPlayerOne() ? 0 : 1, level);
    UpdateBar("exp_bar", 0.0f);
    SetInfoText();
}

void DozeroClass::StoreExperience()
{
    GameRecord& record = Actors::Record();
    const bool one = Actors::Is(GetName(), "dozero1");
    const bool two = Actors::Is(GetName(), "dozero2");
    // After a load the loaded record wins over this player's, whoever asks
    // to store it (its end, its death, the game's save) until a new level
    // starts it from the record.
    if (!m_started || (!one && !two) || record.loadCount != m_loadsAtStart)
        return;
    if (character >= 0 && character < GameRecord::CharacterCount) {
        record.SetExperience(one ? 0 : 1, character, experience);
        record.SetCharacter(one ? 0 : 1, character);
    }
}

void DozeroClass::AddBombs(int amount, bool special)
{
    // A special pickup lifts the limit to 50. The next normal pickup empties that stock and sets
    // the limit back to 5.
    if (special) {
        maxBombs = 50;
    } else {
        if (maxBombs == 50)
            bombs = 0;
        maxBombs = 5;
    }
    // Below the limit, the whole amount is added: 4 bombs plus 3 with limit 5 gives 7. At or above
    // the limit, the count is set to the limit.
    if (bombs < maxBombs)
        bombs += amount;
    else
        bombs = maxBombs;
    bombFraction = static_cast<float>(bombs) / static_cast<float>(maxBombs);
    UpdateBar("bomb_bar", bombFraction);
}

void DozeroClass::SlowDown(float factor, int frames)
{
    speedFactor = factor;
    slowTimer = frames;
}

void DozeroClass::UpdateHealthText()
{
    if (Quillworks::Text* text = FindObject<Quillworks::Text>(IsPlayerOne() ? "p1health" : "p2health"))
        text->SetText(IntToString(static_cast<int>(health)) + "/" + IntToString(static_cast<int>(maxHealth)));
}

void DozeroClass::UpdateExperienceText()
{
    // Shows progress within the level. Thresholds 100 and 250 with 175 experience give "75/150".
    if (Quillworks::Text* text = FindObject<Quillworks::Text>(IsPlayerOne() ? "p1exp" : "p2exp"))
        text->SetText(IntToString(experience - previousThreshold) + "/" +
                      IntToString(static_cast<int>(nextThreshold) - previousThreshold));
}

void DozeroClass::UpdateBombDisplay()
{
    if (Quillworks::Text* text = FindObject<Quillworks::Text>(IsPlayerOne() ? "p1bomb" : "p2bomb"))
        text->SetText(IntToString(bombs) + " bombs");
    // Redrawn every frame from the counts, so the bar follows bombs spent by the machines.
    bombFraction = static_cast<float>(bombs) / static_cast<float>(maxBombs);
    UpdateBar("bomb_bar", bombFraction);
}

void DozeroClass::CreateSpeechBubble()
{
    Actors::CreateSpeechBubble(GetPosition(), speechBubbleId, speechTextId);
}

void DozeroClass::UpdateSpeechBubble()
{
    Quillworks::Sprite* bubble = FindObjectById<Quillworks::Sprite>(speechBubbleId);
    Quillworks::Text* text = FindObjectById<Quillworks::Text>(speechTextId);
    // Say sets the timer, so the latest line replaces any shown one. Once the timer reaches 0, the
    // bubble and text are hidden.
    if (speechTimer == 0) {
        if (bubble && text) {
            bubble->SetVisible(false);
            text->SetVisible(false);
        }
        return;
    }
    if (!bubble || !text)
        return;
    bubble->SetVisible(true);
    text->SetVisible(true);
    text->SetText(speechText);
    // The bubble follows the player, and the timer counts down one frame per update.
    Actors::PlaceSpeech(GetPosition(), *bubble, *text);
    --speechTimer;
}

void DozeroClass::UpdateHudPortrait()
{
    Quillworks::Sprite* portrait = FindObject<Quillworks::Sprite>(IsPlayerOne() ? "hudsmiley1" : "hudsmiley2");
    if (!portrait)
        return;
    // The face of the character named on the info text; Zub-Arkwel's while none is.
    const char* animation = GameTables::Character(GameRecord::CharacterMath).animation;
    for (int c = 0; c < GameRecord::CharacterCount; ++c)
        if (Actors::Is(displayName, GameTables::Character(c).displayName))
            animation = GameTables::Character(c).animation;
    portrait->SetCurrentAnimationName(animation, true);
    // Frame 4 while fire is pressed, frame 3 otherwise.
    portrait->SetCurrentFrameIndex(firePressed ? 4 : 3, false);
}
