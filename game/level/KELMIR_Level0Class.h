#pragma once

#include "core/Core_Pointer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_StateMachine.h"
#include "game/KELMIR_MainLevel.h"
#include "game/level/KELMIR_LevelProgress.h"

namespace Quillworks {
class GameObject;
}

// The main level "level0": enemy waves on a ring around the arena, the level
// counter and its clock, the bosses, the checkpoints, the second player, the
// tutorial and the win and lose screens.
class Level0Class : public Quillworks::Level, public MainLevel {
public:
    // The tutorial's step flags, in record order.
    enum TutorialFlag {
        Part1Done, Part1Step1, Part1Step2, Part1Step3, Part1Squares,
        Part2Done, Part2Step1, Part2Step2, Part2Step3, Part2Step4, Part2Step5, Part2Squares,
        Part3Done, Part3Step1, Part3Step2, Part3Step3, Part3Step4, Part3Squares,
        TutorialFlagCount
    };
    enum TutorialObject { P1Square, P2Square, MonsterSquare, P1Highlight, P2Highlight, TutorialObjectCount };

    Level0Class();
    ~Level0Class() override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(Level0Class); }
    void OnStart() override;
    // Keeps the players' experience in the record: a level left by a switch
    // releases its players without their Destroy.
    void OnEnd() override;
    void ScriptUpdate(float dt) override;

    void CountEnemies();
    void SpawnWave();
    void AdvanceLevel();
    void UpdateBossFight();
    void UpdateWarning();

    // Each clones its kind's master at (x, y) into layer 1.
    void SpawnGeometrash(int x, int y) { SpawnMaster(MinionKinds::Master(MinionKinds::Geometrash), x, y); }
    void SpawnQuadripectoral(int x, int y) { SpawnMaster(MinionKinds::Master(MinionKinds::Quadripectoral), x, y); }
    void SpawnExYour(int x, int y) { SpawnMaster(MinionKinds::Master(MinionKinds::ExYour), x, y); }
    void SpawnAnd(int x, int y) { SpawnMaster(MinionKinds::Master(MinionKinds::And), x, y); }
    void SpawnExYourNot(int x, int y) { SpawnMaster(MinionKinds::Master(MinionKinds::ExYourNot), x, y); }
    void SpawnAndNot(int x, int y) { SpawnMaster(MinionKinds::Master(MinionKinds::AndNot), x, y); }
    void SpawnBoss(int x, int y) { SpawnMaster("mboss", x, y); }
    void SpawnBoss2(int x, int y) { SpawnMaster("mboss2", x, y); }
    void SpawnTroll(int x, int y) { SpawnMaster("mtroll", x, y); }
    void SpawnDummytrash(int x, int y) { SpawnMaster(MinionKinds::Master(MinionKinds::Dummytrash), x, y); }

    void ChoosePlayer2Character();
    void SetupPlayer2Hud();
    void RespawnMissingPlayer() override;
    bool InTutorial() const override { return tutorial; }
    void RunTutorial();
    void RunTutorialPart(int part);
    void CheckWin();
    void CheckLose();
    void HideJoinOffer();
    void ShowEndScreen(const char* screen);

    // Player 2's pick among the two characters player 1 does not play.
    static int Player2Offer(int player1Character);
    static int Player2Left(int player1Character);
    static int Player2Right(int player1Character);

    LevelProgress progress;
    int live[LevelProgress::KindCount];
    int arenaLeft, arenaRight, arenaTop, arenaBottom;
    bool tutorial;
    // The game's load count when the level started.
    uint32_t loadsAtStart = 0;
    int tutorialCounter;
    bool p2ChoiceShown, p2ChoiceConfirmed, p2Joined, p2SetUp;
    bool tutorialFlags[TutorialFlagCount];
    int warningCountdown;
    int tutorialIds[TutorialObjectCount]; // -1: none

private:
    Quillworks::GameObject* SpawnMaster(const char* master, int x, int y);
    void SpawnKind(int kind, int x, int y);
    void ShowPlayer2Choice(int character, int frame);
    void SetHudText(const char* name, const Core::String& text);
    void SetBackgroundFrame(const char* name, int frame);
    void SpeechStep(int flag, const char* line1, const char* line2, int endAction);
    void SquareSetup();
    void MonsterSquareSetup();
    bool SquaresDone() const;
    void FinishPart(int part);

    Core::Pointer<Quillworks::StateMachine<Level0Class>> m_spawnMachine;
};
