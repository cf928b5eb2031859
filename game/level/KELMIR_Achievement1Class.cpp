/*
 * Counts, frame by frame, how long a player stays touching the achievement box, keeps the longest
 * stay in the running game record, and rewards each reached target with experience for both
 * players. ScriptUpdate decides whether a player is inside and passes that to Count, which updates
 * the stay, the record and the target; UpdateTexts redraws the two texts from the record.
 */
#include "game/level/KELMIR_Achievement1Class.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Text.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"
#include "game/players/KELMIR_PlayerHooks.h"

#include <string>

QUILL_REGISTER_CLASS(Achievement1Class, "Achievement1Class")
KELMIR_REGISTER_SPRITE(Achievement1Class);

void Achievement1Class::UpdateTexts(bool record, bool target)
{
    // Nothing is drawn without a running game record; each flag picks one text to redraw, and both
    // counts are kept in ticks and shown divided by 60 as seconds.
    const GameRecord* progress = Actors::RunningRecord();
    if (!progress)
        return;
    if (record)
        if (Quillworks::Text* text = Quillworks::FindObject<Quillworks::Text>("achievementtxt"))
            text->SetText(Core::String("Longest time spent in\nAchievement Box: " +
                                       std::to_string(progress->achievementRecord / 60) + " s"));
    if (target)
        if (Quillworks::Text* text = Quillworks::FindObject<Quillworks::Text>("nextachievementtxt"))
            text->SetText(Core::String("Next time to reach\nfor more experience " +
                                       std::to_string(progress->achievementTarget / 60) + " s"));
}

void Achievement1Class::OnStart()
{
    m_stay = 0;
    m_inside = false;
    UpdateTexts(true, true);
}

void Achievement1Class::ScriptUpdate(float dt)
{
    (void)dt;
    if (!Actors::MainLevelRunning())
        return;
    bool inside = GetVisible() && (MenuCursor::Touches(this, "dozero1") || MenuCursor::Touches(this, "dozero2"));
    // Once the level's clock has reached its end time, nobody counts as inside, which ends the
    // stay.
    if (Level0Class* level = dynamic_cast<Level0Class*>(Actors::CurrentMainLevel()))
        if (level->progress.clock == level->progress.endTime)
            inside = false;
    Count(inside);
}

void Achievement1Class::Count(bool inside)
{
    GameRecord* record = Actors::RunningRecord();
    if (!record)
        return;
    m_inside = inside;
    if (inside) {
        SetCurrentFrameIndex(1, false);
        // The stay counts frames of unbroken contact; with >=, a stay that ties the record
        // rewrites it and redraws its text, and keeps doing so every frame while it stays on top.
        ++m_stay;
        if (m_stay >= record->achievementRecord) {
            record->achievementRecord = m_stay;
            UpdateTexts(true, false);
        }
    } else {
        // Any frame without contact drops the stay to 0, so only an unbroken stay can reach the
        // target.
        m_stay = 0;
        SetCurrentFrameIndex(0, false);
    }
    // Equality fires once per target because the target then moves up by 1200 ticks, shown as 20
    // s: a target of 1200 is met on the 1200th frame inside and becomes 2400. Each existing player
    // gets 200 times the difficulty, 600 at difficulty 3.
    if (m_stay == record->achievementTarget) {
        record->achievementTarget += 1200;
        for (const char* name : {"dozero1", "dozero2"})
            if (PlayerHooks* p = dynamic_cast<PlayerHooks*>(Quillworks::FindObject<Quillworks::GameObject>(name)))
                p->AddExperience(200 * record->difficulty);
        UpdateTexts(false, true);
    }
}
