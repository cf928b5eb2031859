#include "game/bombs/KELMIR_CSBombClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "core/Core_File.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/KELMIR_GameTables.h"
#include "game/KELMIR_Machines.h"

using Quillworks::FindObject;

KELMIR_DEFINE_GAME_CLASS(CSBombClass)
KELMIR_REGISTER_SPRITE(CSBombClass);

CSBombClass::CSBombClass() : ownerId(-1), fadeCounter(600.0f), machine(CreateStateMachine(this)) {}

CSBombClass::CSBombClass(const Actors::AnimationList& animations)
    : Quillworks::Sprite(animations), ownerId(-1), fadeCounter(600.0f), machine(CreateStateMachine(this))
{
}

CSBombClass::CSBombClass(const CSBombClass& other)
    : Quillworks::Sprite(other), ownerId(-1), fadeCounter(600.0f), machine(CloneMachine(other.machine))
{
    // The parked master is half transparent; the field itself shows at full
    // strength until its fade.
    SetOpacity(1.0f);
    SetVisible(true);
    SetName("csbomb");
}

void CSBombClass::Save(Core::File* file)
{
    Quillworks::Sprite::Save(file);
    machine->Save(file);
}

void CSBombClass::Load(Core::File* file)
{
    Quillworks::Sprite::Load(file);
    machine->Load(file);
}

void CSBombClass::OnStart()
{
    fadeCounter = 600.0f;
}

void CSBombClass::ScriptUpdate(float dt)
{
    if (!Actors::IsActive(*this, "csbomb"))
        return;
    machine->Update(this, dt);
    ApplyBoost();
}

// A field that has just destroyed itself still holds for the rest of its
// last frame; its removal by the layer gives the values back for good.
bool CSBombClass::Holds(const PlayerTarget& player) const
{
    return GetCollisionResults().IsCollidedWithSprite(player.GetName(), false);
}

bool CSBombClass::AnyFieldHolds(const PlayerTarget& player, const CSBombClass* except)
{
    std::vector<Quillworks::GameObject*> fields;
    Quillworks::GetGameObjectsByName("csbomb", fields);
    for (Quillworks::GameObject* object : fields) {
        auto* field = dynamic_cast<CSBombClass*>(object);
        if (field && field != except && field->Holds(player))
            return true;
    }
    return false;
}

namespace {
void Restore(PlayerTarget& player)
{
    const GameTables::CharacterStats& stats = GameTables::Character(player.Character());
    player.SetSpeedAndDefence(stats.speed, stats.defence);
}
} // namespace

// The normal values come from the character, not from the moment the field
// was set off: a field set off on another field would otherwise record the
// raised values and keep them for good.
void CSBombClass::ApplyBoost()
{
    for (const char* name : {"dozero1", "dozero2"}) {
        PlayerTarget* player = FindObject<PlayerTarget>(name);
        if (!player)
            continue;
        if (Holds(*player)) {
            player->SetSpeedAndDefence(2.0f, 2.5f);
        } else if (!AnyFieldHolds(*player, this)) {
            Restore(*player);
        }
    }
}

void CSBombClass::RestorePlayers()
{
    for (const char* name : {"dozero1", "dozero2"})
        if (PlayerTarget* player = FindObject<PlayerTarget>(name))
            if (!AnyFieldHolds(*player, this))
                Restore(*player);
}

void CSBombClass::Destroy()
{
    if (IsDestroyRequested())
        return;
    Quillworks::Sprite::Destroy();
    RestorePlayers();
}

void CSBombClass::OnEnd()
{
    Quillworks::Sprite::OnEnd();
    RestorePlayers();
}

void CSBombClass::StartFade(float)
{
    fadeCounter = 600.0f;
}

void CSBombClass::Fade(float)
{
    if (fadeCounter <= 0.0f)
        return;
    fadeCounter -= 1.0f;
    if (fadeCounter < 60.0f)
        SetOpacity(fadeCounter / 60.0f);
}

bool CSBombClass::IsFadeDone(float)
{
    return fadeCounter == 0.0f;
}

void CSBombClass::EndFade(float)
{
    Destroy();
}
