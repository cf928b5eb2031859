/*
 * Puts a running game at its last level for a troll fight. It freezes the current level one short
 * of last, then raises both players one frame at a time. Finally it forces the level to end so
 * that the game moves on. Each step runs through the caller's `frame` callback.
 */
#include "bench/playthrough/KELMIR_TrollPractice.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/level/KELMIR_LevelProgress.h"
#include "game/content/KELMIR_MyGame.h"

#include <vector>

namespace {

void RemoveMinions()
{
    std::vector<Quillworks::GameObject*> found;
    for (int k = 0; k < LevelProgress::KindCount; ++k) {
        Quillworks::GetGameObjectsByName(LevelProgress::LiveName(k), found);
        for (Quillworks::GameObject* o : found)
            o->Destroy();
    }
}

} // namespace

bool TrollPractice::SetUp(MyGame& game, const Setting& setting, const std::function<void()>& frame)
{
    Level0Class* level = dynamic_cast<Level0Class*>(game.GetCurrentLevel());
    if (!level)
        return false;
    // Hold the level before the last with no waves while the players rise.
    LevelProgress& progress = level->progress;
    progress.level = LevelProgress::LastLevel - 1;
    for (int& q : progress.quota)
        q = 0;
    progress.clock = 0;
    // A far-off end time keeps the level from ending while the players rise.
    progress.endTime = 1 << 30;
    RemoveMinions();
    // The loop is capped at 200 frames and stops early on the first frame where no player was
    // below the target level.
    for (int i = 0; i < 200; ++i) {
        bool rising = false;
        for (const char* name : {"dozero1", "dozero2"})
            if (DozeroClass* p = Quillworks::FindObject<DozeroClass>(name))
                if (p->level < setting.playerLevel) {
                    // Adds exactly the experience still missing up to nextThreshold.
                    p->AddExperience(int(p->nextThreshold) - p->experience);
                    rising = true;
                }
        frame();
        if (!rising)
            break;
    }
    RemoveMinions();
    frame();
    // The level ends; the next one is the troll's.
    game.difficulty = setting.difficulty;
    progress.spawnInterval = 60; // as after the waves have quickened on the way
    // A clock at endTime with no live minions lets the next frame advance the level, which the
    // check below confirms.
    progress.clock = progress.endTime;
    progress.liveTotal = 0;
    frame();
    if (progress.level != LevelProgress::LastLevel)
        return false;
    // Quotas are cleared after the advance because the new level has set its own.
    if (!setting.minions)
        for (int& q : progress.quota)
            q = 0;
    frame();
    return true;
}
