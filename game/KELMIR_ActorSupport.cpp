/*
 * Implements the actor helpers over the framework's single Game instance. Each query fetches that
 * instance afresh and downcasts it to GameRecord, SaveService or MainLevel, so the answers turn
 * null or false while another game, or none, runs. Speech bubbles are cloned from their masters,
 * placed by PlaceBubble's quadrant rule and handed to the layer at index 1. The name helpers
 * compare names as bytes and split GameRecord's kind indexes into a minion range and a boss range.
 */
#include "game/KELMIR_ActorSupport.h"

#include "framework/Quillworks_Text.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_MainLevel.h"
#include "game/KELMIR_SaveService.h"
#include "math/Math_Vector2D.h"

namespace Actors {

GameRecord* RunningRecord()
{
    return dynamic_cast<GameRecord*>(Quillworks::Game::GetInstance());
}

GameRecord& Record()
{
    if (GameRecord* record = RunningRecord())
        return *record;
    // One static spare serves every caller outside a game, so changes made to it persist between
    // calls.
    static GameRecord spare;
    return spare;
}

SaveService* Saves()
{
    return dynamic_cast<SaveService*>(Quillworks::Game::GetInstance());
}

bool InMainLevel()
{
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    // The main level is the level at index 0.
    return game && game->GetCurrentLevelIndex() == 0;
}

bool IsPaused()
{
    return Record().paused;
}

bool MainLevelRunning()
{
    const GameRecord* record = RunningRecord();
    // This needs a real record, whereas IsPaused reads the spare when no game of ours runs.
    return record && InMainLevel() && !record->paused;
}

bool IsActive(const Quillworks::GameObject& object, const char* activeName)
{
    return InMainLevel() && !IsPaused() && Actors::Is(object.GetName(), activeName);
}

bool InTutorial()
{
    const MainLevel* level = CurrentMainLevel();
    return level && level->InTutorial();
}

MainLevel* CurrentMainLevel()
{
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    return game ? dynamic_cast<MainLevel*>(game->GetCurrentLevel()) : nullptr;
}

void AddToPlayLayer(Quillworks::GameObject* object)
{
    if (!object)
        return;
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    Quillworks::Level* level = game ? game->GetCurrentLevel() : nullptr;
    Quillworks::Layer* layer = level ? level->GetLayer(1) : nullptr;
    if (!layer) {
        // Nothing holds a reference yet: take one and let it go.
        Core::Pointer<Quillworks::GameObject> drop(object);
        return;
    }
    layer->AddGameObject(object);
}

float AngleTowards(const Math::Point2D& from, const Math::Point2D& to)
{
    Math::Vector2D d(to.x - from.x, to.y - from.y);
    d.Normalize();
    return Math::VectorToAngle(d);
}

void FaceAngle(Quillworks::Sprite& sprite, float degrees)
{
    // Flips for angles in (90, 270]: 180 flips, while 90 and 271 do not.
    sprite.SetFlipVertical(degrees > 90.0f && degrees <= 270.0f);
    sprite.SetRotationAngle(degrees);
}

BubblePlace PlaceBubble(const Math::Point2D& speaker)
{
    BubblePlace place;
    // The bubble moves 64 units toward the centre on each axis, and a coordinate of zero counts as
    // the negative side. Speaker (100, -50) gives bubble (36, 14) and frame 1.
    place.bubble.x = speaker.x > 0.0f ? speaker.x - 64.0f : speaker.x + 64.0f;
    place.bubble.y = speaker.y > 0.0f ? speaker.y - 64.0f : speaker.y + 64.0f;
    if (speaker.x > 0.0f)
        place.frame = speaker.y > 0.0f ? 3 : 1;
    else
        place.frame = speaker.y > 0.0f ? 2 : 0;
    // The text sits 30 left of and 15 above the bubble: (6, 29) in that example.
    place.text = Math::Point2D(place.bubble.x - 30.0f, place.bubble.y + 15.0f);
    return place;
}

void PlaceSpeech(const Math::Point2D& speaker, Quillworks::Sprite& bubble, Quillworks::GameObject& text)
{
    const BubblePlace place = PlaceBubble(speaker);
    bubble.SetPosition(place.bubble);
    bubble.SetCurrentFrameIndex(place.frame, false);
    text.SetPosition(place.text);
}

bool CreateSpeechBubble(const Math::Point2D& speaker, int& bubbleId, int& textId)
{
    Quillworks::Sprite* bubbleMaster = Quillworks::FindObject<Quillworks::Sprite>("mspeech");
    Quillworks::Text* textMaster = Quillworks::FindObject<Quillworks::Text>("mspeechtext");
    if (!bubbleMaster || !textMaster)
        return false;
    // Clone returns a Core::Object, and the cast relies on each clone keeping its master's class.
    auto* bubble = static_cast<Quillworks::Sprite*>(bubbleMaster->Clone());
    auto* text = static_cast<Quillworks::Text*>(textMaster->Clone());
    // The ids are read before the clones are handed to the play layer.
    bubbleId = bubble->GetID();
    textId = text->GetID();
    PlaceSpeech(speaker, *bubble, *text);
    AddToPlayLayer(bubble);
    AddToPlayLayer(text);
    bubble->SetVisible(false);
    text->SetVisible(false);
    return true;
}

bool IsPlayerName(const Core::String& name)
{
    return Actors::Is(name, "dozero1") || Actors::Is(name, "dozero2");
}

int MinionNameIndex(const Core::String& name)
{
    // Minion kinds are the indexes below MinionKindCount; every other index gives -1.
    const int kind = GameRecord::KindIndex(std::string_view(name));
    return kind < GameRecord::MinionKindCount ? kind : -1;
}

int BossNameIndex(const Core::String& name)
{
    const int kind = GameRecord::KindIndex(std::string_view(name));
    // Boss kinds start at MinionKindCount and are renumbered from 0. If MinionKindCount were 6,
    // kind 7 would be boss 1.
    return kind >= GameRecord::MinionKindCount ? kind - GameRecord::MinionKindCount : -1;
}

} // namespace Actors
