#pragma once
// The real main level for actor tests: one player (or two), the waves held
// back so that only what a test spawns is on the field, a fixed step.
#include "KELMIR_GameFlowFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"

#include <set>
#include <vector>

namespace GameFlowTest {

class Actors : public GameFlow {
protected:
    // The main level with player 1 playing `character`, no tutorial, one
    // player, difficulty 1 and no stored experience. The game is built once
    // and restarted for every further call. Nothing is drawn: these tests
    // look at the actors, not at pixels.
    void StartMain(int character)
    {
        if (!game)
            Start(0);
        game->tutorial = false;
        game->twoPlayers = false;
        game->paused = false;
        game->endScreen = false;
        game->RestartLevel();
        Frame(2);
        StopDrawing();
        // Set after the switch: the players of the old level store their
        // character and experience into the record as they go.
        game->player1Character = character;
        game->ResetDifficulty();
        for (int32_t& value : game->experience)
            value = 0;
        if (DozeroClass* player = Player())
            player->InitCharacter();
        if (auto* level = dynamic_cast<Level0Class*>(Level())) {
            for (int& quota : level->progress.quota)
                quota = 0;
            level->progress.endTime = 1 << 30;
        }
        ClearEnemies();
    }

    DozeroClass* Player(const char* name = "dozero1") { return Quillworks::FindObject<DozeroClass>(name); }

    // Player 2 joins as the main level adds it, playing `character`, placed
    // at (x, y) once it has started.
    DozeroClass* JoinPlayer2(int character, float x, float y)
    {
        game->twoPlayers = true;
        game->player2Character = character;
        if (auto* level = dynamic_cast<Level0Class*>(Level())) {
            level->p2Joined = level->p2ChoiceShown = level->p2ChoiceConfirmed = level->p2SetUp = true;
            level->SetupPlayer2Hud();
        }
        Frame();
        DozeroClass* two = Player("dozero2");
        if (two) {
            two->SetOldPosition(x, y);
            Frame();
        }
        return two;
    }

    // Destroys every live enemy the level has spawned so far.
    void ClearEnemies()
    {
        std::vector<Quillworks::GameObject*> list;
        for (const char* name : {"geometrash", "quadripectoral", "exyour", "exyournot", "and", "andnot", "boss",
                                 "boss2", "troll"}) {
            Quillworks::GetGameObjectsByName(name, list);
            for (Quillworks::GameObject* object : list)
                object->Destroy();
        }
        Frame();
    }

    // A clone of a master at a position, adopted by its layer.
    template <class T>
    T* Spawn(const char* master, float x, float y)
    {
        T* clone = ::Actors::CloneMaster<T>(master);
        if (!clone)
            return nullptr;
        clone->SetOldPosition(x, y);
        ::Actors::AddToPlayLayer(clone);
        Frame();
        return clone;
    }

    // A minion or boss that neither walks nor hurts, with the given health.
    template <class T>
    T* SpawnTarget(const char* master, float x, float y, float health)
    {
        T* enemy = Spawn<T>(master, x, y);
        if (enemy) {
            enemy->baseSpeed = enemy->speed = 0.0f;
            enemy->damage = 0.0f;
            enemy->health = enemy->maxHealth = health;
            // Back to where it was put: it chased for its first frame.
            enemy->SetOldPosition(x, y);
            Frame();
        }
        return enemy;
    }

    void PlacePlayer(float x, float y, const char* name = "dozero1")
    {
        Player(name)->SetOldPosition(x, y);
        Frame();
    }

    // Players that no enemy shot can kill during a long fight.
    void Harden(DozeroClass* player)
    {
        player->maxHealth = player->health = 1.0e9f;
    }

    // Adds the ids of the objects of that name now on the field.
    static void Collect(const char* name, std::set<int>& ids)
    {
        std::vector<Quillworks::GameObject*> list;
        Quillworks::GetGameObjectsByName(name, list);
        for (Quillworks::GameObject* object : list)
            ids.insert(object->GetID());
    }

    static int CountNamed(const char* name)
    {
        std::vector<Quillworks::GameObject*> list;
        Quillworks::GetGameObjectsByName(name, list);
        return static_cast<int>(list.size());
    }

    // Frames (at most `limit`) until the condition holds; -1 when it never does.
    template <class F>
    int FramesUntil(F condition, int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (condition())
                return i;
        }
        return -1;
    }
};

} // namespace GameFlowTest
