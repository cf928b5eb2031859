// Sections, in order: saving and the level's life, the frame (HUD, waves,
// bosses), the second player, the tutorial, winning and losing.
#include "game/level/KELMIR_Level0Class.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "game/KELMIR_Keys.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_SaveService.h"
#include "game/KELMIR_GameTables.h"
#include "game/players/KELMIR_PlayerHooks.h"
#include "game/level/KELMIR_TutorialSquare1Class.h"
#include "game/level/KELMIR_TutorialSquare2Class.h"
#include "game/sound/KELMIR_WarningSoundClass.h"
#include "input/Input_Keyboard.h"

#include <string>

QUILL_REGISTER_CLASS(Level0Class, "Level0Class")

using MenuCursor::KeyTriggered;
using MenuCursor::Show;

namespace {

// What a speech step does once its 300 frames are over: nothing, place the green squares, place
// the monster square, or give bombs and then place the monster square.
enum EndAction { NoAction, SquareAction, MonsterAction, BombsAndMonsterAction };

// One tutorial speech step: the flag it sets in tutorialFlags when done, player 1's and player 2's
// lines, and its EndAction.
struct SpeechLine {
    int flag;
    const char* line1;
    const char* line2;
    int endAction;
};

// Each part's steps run in array order, one at a time; RunTutorialPart hard-codes the counts 3, 5
// and 4, which must match these arrays.
const SpeechLine part1[] = {
    {Level0Class::Part1Step1, "Welcome! :)", "Yeah, welcome!", NoAction},
    {Level0Class::Part1Step2, "Try moving me\naround!!", "And me\ntoo!", NoAction},
    {Level0Class::Part1Step3, " Once ready,\nmove to the\ngreen box!", "We have our\nown boxes\neach!", SquareAction},
};
const SpeechLine part2[] = {
    {Level0Class::Part2Step1, "Now you're\nused to\nmoving!", "Now the\nfun part!", NoAction},
    {Level0Class::Part2Step2, "It's time\nto kill\nsome enemies!", ":):):):)\n:):):):):):)", NoAction},
    {Level0Class::Part2Step3, "Move onto the\nbox above to\nspawn them!", "Either of\nus can step\non it!",
     MonsterAction},
    {Level0Class::Part2Step4, "They don't do\ndamage so\ngo nuts!", "But the maximum\nis up to\n40!", NoAction},
    {Level0Class::Part2Step5, "Proceed when\nyou're ready!", "Same ol'\ngreen boxes~", SquareAction},
};
const SpeechLine part3[] = {
    {Level0Class::Part3Step1, "Now, one\n more final\n thing to try!", "Almost there!", NoAction},
    {Level0Class::Part3Step2, "Each of us\nhave a special\nbomb effect!", "All are\nunique!", NoAction},
    {Level0Class::Part3Step3, "You are now\ngiven 50 bombs...", "Awwwwww\nyeaaaaaaaaahh!", BombsAndMonsterAction},
    {Level0Class::Part3Step4, "Go crazy!\n Proceeding will bring\n you to lvl 1.", "Good luck!", SquareAction},
};

// Indexed by character number 0 to 2, as returned by the Player2 choice functions.
const char* const choiceLines[3] = {"<- Ul-Dra ->\n Enter to confirm!", "<- Zub-Arkwel ->\n Enter to confirm!",
                                    "<- Tor-Vin ->\n Enter to confirm!"};

PlayerHooks* Hooks(Quillworks::GameObject* object)
{
    return dynamic_cast<PlayerHooks*>(object);
}

Quillworks::GameObject* Find(const char* name)
{
    return Quillworks::FindObject<Quillworks::GameObject>(name);
}

// A negative id marks an empty slot in tutorialIds and finds nothing without a search.
template <class T>
T* FindById(int id)
{
    return id < 0 ? nullptr : Quillworks::FindObjectById<T>(id);
}

} // namespace

// Sets the same starting values as OnStart and builds the wave machine, which the level keeps for
// its whole life.
Level0Class::Level0Class()
{
    progress.Reset();
    for (int& n : live)
        n = 0;
    arenaLeft = -502;
    arenaRight = 503;
    arenaTop = 374;
    arenaBottom = -373;
    tutorial = false;
    tutorialCounter = 0;
    p2ChoiceShown = p2ChoiceConfirmed = p2Joined = p2SetUp = false;
    for (bool& f : tutorialFlags)
        f = false;
    warningCountdown = 0;
    for (int& id : tutorialIds)
        id = -1;

    typedef Quillworks::StateMachine<Level0Class> Machine;
    // The machine has one state, Spawn: entering it spawns a wave, which sets spawnTimer to
    // spawnInterval; each update counts the timer down, and at 0 the transition re-enters state 0,
    // spawning the next wave.
    Quillworks::State<Level0Class>* spawn = new Quillworks::State<Level0Class>(0.0f);
    spawn->SetName("Spawn");
    spawn->SetOnEnter([](Level0Class* level, float) { level->SpawnWave(); });
    spawn->SetOnUpdate([](Level0Class* level, float) {
        if (level->progress.spawnTimer > 0)
            --level->progress.spawnTimer;
    });
    spawn->GetTransitions().push_back(Quillworks::StateTransition<Level0Class>(
        0, [](Level0Class* level, float) { return level->progress.spawnTimer == 0; }, 0.0f));
    std::vector<Machine::StatePointer> states;
    states.push_back(Machine::StatePointer(spawn));
    m_spawnMachine = Core::Pointer<Machine>(new Machine(states, 0, 0.0f, this));
    m_spawnMachine->SetName("SPAWN");
}

Level0Class::~Level0Class() {}

// --------------------------------------------- saving and the level's life
void Level0Class::Save(Core::File* file)
{
    // The wave machine is written after the level's own data and read back in the same order; the
    // two must stay paired.
    Quillworks::Level::Save(file);
    m_spawnMachine->Save(file);
}

void Level0Class::Load(Core::File* file)
{
    Quillworks::Level::Load(file);
    m_spawnMachine->Load(file);
}

void Level0Class::OnStart()
{
    // Each start resets counts, warning and arena bounds before the game record is read, and every
    // read of the record copes with its absence.
    GameRecord* record = Actors::RunningRecord();
    progress.Reset();
    for (int& n : live)
        n = 0;
    warningCountdown = 0;
    arenaLeft = -502;
    arenaRight = 503;
    arenaTop = 374;
    arenaBottom = -373;
    if (record) {
        record->endScreen = false;
        // Ids start again at every level: ids left from the last level would
        // stop contacts of unrelated objects.
        record->ClearNoContactTable();
        record->speechCount = 0;
    }
    SetBackgroundFrame("background", 0);
    tutorial = record && record->tutorial;
    // Kept so OnEnd can tell whether a game was loaded during the level.
    loadsAtStart = record ? record->loadCount : 0;
    tutorialCounter = 0;
    for (bool& f : tutorialFlags)
        f = false;
    for (int& id : tutorialIds)
        id = -1;
    if (!tutorial) {
        // Outside the tutorial the run resumes at the record's checkpoint, or level 0 without a
        // record.
        progress.StartAt(record ? record->checkpoint : 0);
        // A resumed game shows the floor its run had reached.
        SetBackgroundFrame("background", LevelProgress::FloorFrame(progress.level));
        Show("machievement1", true);
    }
    p2ChoiceShown = p2ChoiceConfirmed = p2Joined = p2SetUp = false;
    // A game already in two-player mode gets player 2 and its HUD at once, without the character
    // choice.
    if (record && record->twoPlayers) {
        SetupPlayer2Hud();
        Show("mouse", true);
    }
    // Each kill text shows the record's count for its slot, or 0 without a record.
    for (int k = 0; k < GameRecord::MinionKindCount; ++k)
        SetHudText(MinionKinds::Of(MinionKinds::ByRecordSlot(k)).killText, Core::String(std::to_string(record ? record->kills[k] : 0) + " killed"));
}

void Level0Class::OnEnd()
{
    // A game loaded during this level is what the next one starts from.
    GameRecord* record = Actors::RunningRecord();
    if (record && record->loadCount != loadsAtStart)
        return;
    // Each player still present stores its experience; a player already gone stores nothing here.
    for (const char* name : {"dozero1", "dozero2"})
        if (PlayerHooks* player = Hooks(Find(name)))
            player->StoreExperience();
}

// ------------------------------------------- the frame (HUD, waves, bosses)
void Level0Class::SetHudText(const char* name, const Core::String& text)
{
    if (Quillworks::Text* t = Quillworks::FindObject<Quillworks::Text>(name))
        t->SetText(text);
}

void Level0Class::SetBackgroundFrame(const char* name, int frame)
{
    if (Quillworks::Sprite* s = Quillworks::FindObject<Quillworks::Sprite>(name))
        s->SetCurrentFrameIndex(frame, false);
}

// The game part runs only while the main level runs; the join and the choice of player 2 run
// either way; nothing runs without a game record.
void Level0Class::ScriptUpdate(float dt)
{
    GameRecord* record = Actors::RunningRecord();
    if (!record)
        return;
    if (Actors::MainLevelRunning()) {
        if (tutorial) {
            RunTutorial();
        } else {
            CheckWin();
            CheckLose();
            // Each boss level spawns its boss once, at (0, 700): value 1 the boss, 2 the second
            // boss, any other nonzero value the troll; the warning then runs for 300 frames.
            const int boss = progress.BossOfLevel();
            if (boss != 0 && !progress.bossSpawned) {
                if (boss == 1)
                    SpawnBoss(0, 700);
                else if (boss == 2)
                    SpawnBoss2(0, 700);
                else
                    SpawnTroll(0, 700);
                progress.bossSpawned = true;
                warningCountdown = 300;
            }
            UpdateWarning();
            UpdateBossFight();
            // Level 0 has no clock; waves and level changes run only on levels 1 to LastLevel.
            if (progress.level != 0)
                progress.TickClock();
            if (progress.level >= 1 && progress.level <= LevelProgress::LastLevel) {
                m_spawnMachine->Update(dt);
                AdvanceLevel();
            }
        }
        // Numpad3 spawns a troll at the centre, Numpad2 ends the level's time, and Numpad4 cycles
        // the background through frames 0, 1 and 2, sending any other frame to 0.
        if (KeyTriggered(Keys::Numpad3))
            SpawnTroll(0, 0);
        if (KeyTriggered(Keys::Numpad2))
            progress.EndTime();
        SetHudText("gameLevel_txt", Core::String(std::to_string(progress.level)));
        // Clock and end time are in ticks; the texts show them divided by 60.
        SetHudText("levelTimer_txt", Core::String(std::to_string(progress.clock / 60)));
        SetHudText("gameTimer_txt", Core::String(std::to_string(progress.endTime / 60)));
    }
    // A second player may join a one-player game that is running; not on
    // the lose screen, which is not paused but has ended the game.
    if (KeyTriggered(Keys::Enter) && !record->twoPlayers && !p2Joined && !record->paused && !record->endScreen) {
        p2Joined = true;
        record->twoPlayers = true;
    }
    // Runs each frame from the join until the choice is set up; the join's own frame only shows
    // the offer, so the same Enter does not also confirm it.
    if (record->twoPlayers && !Find("dozero2") && !p2SetUp)
        ChoosePlayer2Character();
    if (KeyTriggered(Keys::Numpad4))
        if (Quillworks::Sprite* background = Quillworks::FindObject<Quillworks::Sprite>("background")) {
            const int frame = background->GetCurrentFrameIndex();
            background->SetCurrentFrameIndex(frame == 0 ? 1 : frame == 1 ? 2 : 0, false);
        }
}

// Counts the live copies of each kind by their live names; live and liveTotal are only as fresh as
// the last call.
void Level0Class::CountEnemies()
{
    std::vector<Quillworks::GameObject*> found;
    progress.liveTotal = 0;
    for (int k = 0; k < LevelProgress::KindCount; ++k) {
        GetGameObjectsByName(LevelProgress::LiveName(k), found);
        live[k] = int(found.size());
        progress.liveTotal += live[k];
    }
}

void Level0Class::SpawnKind(int kind, int x, int y)
{
    SpawnMaster(LevelProgress::MasterName(kind), x, y);
}

// Spawns over angles step apart from a random start: with 7 points, q = 51, 360 % 51 = 3 and step
// = 48, giving 360 / 48 = 7 passes; with 8 points step = 45 and 8 passes. Angles may pass 360 and
// go to SpawnPoint unchanged.
void Level0Class::SpawnWave()
{
    const int n = LevelProgress::SpawnPoints;
    const int q = 360 / n;
    const int step = q - (360 % q);
    int angle = step * Quillworks::RandomInt(1, n);
    for (int pass = 0; pass < 360 / step; ++pass, angle += step) {
        int x = 0, y = 0;
        LevelProgress::SpawnPoint(angle, x, y);
        // Refreshed before every pass so each choice uses the latest counts; a negative kind
        // spawns nothing there.
        CountEnemies();
        const int kind = progress.KindToSpawn(live);
        if (kind >= 0)
            SpawnKind(kind, x, y);
    }
    progress.spawnTimer = progress.spawnInterval;
}

// Applies a successful advance; negative checkpoint or frame values leave the record or the
// background unchanged.
void Level0Class::AdvanceLevel()
{
    const LevelProgress::Advance a = progress.TryAdvance();
    if (!a.advanced)
        return;
    if (a.checkpoint >= 0)
        if (GameRecord* record = Actors::RunningRecord())
            record->checkpoint = a.checkpoint;
    if (a.backgroundFrame >= 0)
        SetBackgroundFrame("background", a.backgroundFrame);
}

void Level0Class::UpdateBossFight()
{
    // Once the level's boss is out and none of boss, boss2 or troll is left, the level's time is
    // ended at once so AdvanceLevel can move on.
    if (!progress.bossSpawned)
        return;
    std::vector<Quillworks::GameObject*> found;
    for (const char* name : {"boss", "boss2", "troll"}) {
        GetGameObjectsByName(name, found);
        if (!found.empty())
            return;
    }
    progress.clock = progress.endTime;
    AdvanceLevel();
}

void Level0Class::UpdateWarning()
{
    // Starting at 300, the countdown meets a multiple of 15 every 15 frames, 20 times in all, so
    // the warning toggles 20 times and sounds on each of its 10 turns to visible.
    if (warningCountdown <= 0)
        return;
    if (warningCountdown % 15 == 0)
        if (Quillworks::GameObject* warning = Find("warning")) {
            warning->SetVisible(!warning->GetVisible());
            if (warning->GetVisible())
                if (WarningSoundClass* sound = Quillworks::FindObject<WarningSoundClass>("mwarningsound"))
                    sound->PlayWarning(true, 10);
        }
    --warningCountdown;
}

// Clones a named master onto layer 1 at (x, y) and returns the clone, or null when the master or
// the layer is missing.
Quillworks::GameObject* Level0Class::SpawnMaster(const char* master, int x, int y)
{
    Quillworks::GameObject* source = Find(master);
    Quillworks::Layer* layer = GetLayer(1);
    if (!source || !layer)
        return nullptr;
    Core::Pointer<Quillworks::GameObject> clone(static_cast<Quillworks::GameObject*>(source->Clone()));
    clone->SetPosition(float(x), float(y));
    layer->AddGameObject(clone.Get());
    return clone.Get();
}

// ------------------------------------------------------- the second player
int Level0Class::Player2Offer(int p1)
{
    // The three choice functions take player 1's character, 0 to 2, and each returns a different
    // one: offer and left give 1 for 0 and 0 otherwise, right gives 1 for 2 and 2 otherwise; for
    // player 1 on 1, left picks 0 and right 2.
    return p1 == 0 ? 1 : 0;
}

int Level0Class::Player2Left(int p1)
{
    return p1 == 0 ? 1 : 0;
}

int Level0Class::Player2Right(int p1)
{
    return p1 == 2 ? 1 : 2;
}

// Shows the choice line and the character's animation on the player 2 portrait at the given frame.
void Level0Class::ShowPlayer2Choice(int character, int frame)
{
    if (Quillworks::Text* filler = Quillworks::FindObject<Quillworks::Text>("fillertext"))
        filler->SetText(choiceLines[character]);
    if (Quillworks::Sprite* portrait = Quillworks::FindObject<Quillworks::Sprite>("hudsmiley2")) {
        portrait->SetCurrentAnimationName(GameTables::Character(character).animation, false);
        portrait->SetCurrentFrameIndex(frame, false);
    }
}

// A choice spread over frames: first the offer is stored and shown, then Left and Right change it
// until Enter confirms, and on the next frame player 2 is created and shown. Nothing happens while
// player 1, the portrait or the choice text is missing.
void Level0Class::ChoosePlayer2Character()
{
    GameRecord* record = Actors::RunningRecord();
    Quillworks::GameObject* portrait = Find("hudsmiley2");
    if (!record || !Find("fillertext") || !portrait || !Find("dozero1"))
        return;
    portrait->SetVisible(true);
    const int p1 = record->GetCharacter(0);
    if (!p2ChoiceShown) {
        const int offer = Player2Offer(p1);
        record->player2Character = offer;
        // The first offer shows frame 4 for character 1 and frame 3 otherwise; later picks always
        // show frame 3.
        ShowPlayer2Choice(offer, offer == 1 ? 4 : 3);
        p2ChoiceShown = true;
        return;
    }
    if (!p2ChoiceConfirmed) {
        int pick = -1;
        if (KeyTriggered(Keys::Left))
            pick = Player2Left(p1);
        else if (KeyTriggered(Keys::Right))
            pick = Player2Right(p1);
        if (pick >= 0) {
            record->player2Character = pick;
            ShowPlayer2Choice(pick, 3);
        }
        if (KeyTriggered(Keys::Enter))
            p2ChoiceConfirmed = true;
        return;
    }
    SetupPlayer2Hud();
    p2SetUp = true;
    Show("mouse", true);
}

// Player 2 is a clone of player 1 at (170, 80) named dozero2, added even when HUD items are
// missing; the HUD shows only when all nine items exist, every item but the choice text then shown
// and the choice text hidden.
void Level0Class::SetupPlayer2Hud()
{
    Quillworks::GameObject* one = Find("dozero1");
    Quillworks::Layer* layer = GetLayer(1);
    if (!one || !layer)
        return;
    Core::Pointer<Quillworks::GameObject> two(static_cast<Quillworks::GameObject*>(one->Clone()));
    two->SetPosition(170, 80);
    two->SetName("dozero2");
    // The clone's start gives it its bombs; adding them before it has
    // started would touch a player that is not set up yet.
    layer->AddGameObject(two.Get());
    const char* items[] = {"fillertext", "health_bar2", "exp_bar2", "bomb_bar2", "hudsmiley2",
                           "p2health",   "p2exp",       "p2bomb",   "p2_info_txt"};
    for (const char* name : items)
        if (!Find(name))
            return;
    Show("fillertext", false);
    for (const char* name : items)
        if (std::string(name) != "fillertext")
            Show(name, true);
}

// Acts only when exactly one player exists: a clone of the survivor, at its position, takes the
// missing name.
void Level0Class::RespawnMissingPlayer()
{
    Quillworks::GameObject* one = Find("dozero1");
    Quillworks::GameObject* two = Find("dozero2");
    Quillworks::Layer* layer = GetLayer(1);
    if ((one != nullptr) == (two != nullptr) || !layer)
        return;
    Quillworks::GameObject* survivor = one ? one : two;
    Core::Pointer<Quillworks::GameObject> clone(static_cast<Quillworks::GameObject*>(survivor->Clone()));
    clone->SetPosition(survivor->GetPosition());
    clone->SetName(one ? "dozero2" : "dozero1");
    layer->AddGameObject(clone.Get());
}

// ------------------------------------------------------------ the tutorial
void Level0Class::RunTutorial()
{
    // Parts run in order, each marked done by FinishPart; after part 3 the tutorial flag is false
    // and this is no longer called.
    if (!tutorialFlags[Part1Done])
        RunTutorialPart(1);
    else if (!tutorialFlags[Part2Done])
        RunTutorialPart(2);
    else if (!tutorialFlags[Part3Done])
        RunTutorialPart(3);
}

// Called every frame of its step: both players are told their line for 300 frames each time, and
// on the 300th call the flag is set, the counter reset and the end action run.
void Level0Class::SpeechStep(int flag, const char* line1, const char* line2, int endAction)
{
    if (PlayerHooks* p1 = Hooks(Find("dozero1")))
        p1->Say(line1, 300);
    if (PlayerHooks* p2 = Hooks(Find("dozero2")))
        p2->Say(line2, 300);
    if (++tutorialCounter < 300)
        return;
    tutorialFlags[flag] = true;
    tutorialCounter = 0;
    if (endAction == SquareAction) {
        SquareSetup();
    } else if (endAction == MonsterAction) {
        MonsterSquareSetup();
    } else if (endAction == BombsAndMonsterAction) {
        // These 45 bombs and the 5 that finishing part 3 adds make the 50 the speech promises.
        if (PlayerHooks* p1 = Hooks(Find("dozero1")))
            p1->AddBombs(45, true);
        if (PlayerHooks* p2 = Hooks(Find("dozero2")))
            p2->AddBombs(45, true);
        MonsterSquareSetup();
    }
}

// Places a green square with its highlight 26 below it for each player, at x -352 and 352, player
// 2's only when dozero2 exists; the ids go to tutorialIds for SquaresDone and FinishPart.
void Level0Class::SquareSetup()
{
    Quillworks::GameObject* highlight = Find("mhighlight");
    Quillworks::Layer* layer = GetLayer(1);
    if (!highlight || !layer)
        return;
    const struct {
        const char* master;
        float x;
        int square, light;
    } pads[2] = {{"p1tut", -352, P1Square, P1Highlight}, {"p2tut", 352, P2Square, P2Highlight}};
    for (int i = 0; i < 2; ++i) {
        Quillworks::GameObject* master = Find(pads[i].master);
        if (!master || (i == 1 && !Find("dozero2")))
            continue;
        Core::Pointer<Quillworks::GameObject> square(static_cast<Quillworks::GameObject*>(master->Clone()));
        square->SetPosition(pads[i].x, 76);
        tutorialIds[pads[i].square] = square->GetID();
        Core::Pointer<Quillworks::GameObject> light(static_cast<Quillworks::GameObject*>(highlight->Clone()));
        light->SetPosition(pads[i].x, 50);
        tutorialIds[pads[i].light] = light->GetID();
        layer->AddGameObject(square.Get());
        layer->AddGameObject(light.Get());
    }
}

void Level0Class::MonsterSquareSetup()
{
    Quillworks::GameObject* master = Find("monsquare");
    Quillworks::Layer* layer = GetLayer(1);
    if (!master || !layer)
        return;
    Core::Pointer<Quillworks::GameObject> square(static_cast<Quillworks::GameObject*>(master->Clone()));
    square->SetPosition(-1, 188);
    tutorialIds[MonsterSquare] = square->GetID();
    layer->AddGameObject(square.Get());
}

// With a player 2 square both squares must be done, otherwise player 1's alone; a missing player 1
// square means not done.
bool Level0Class::SquaresDone() const
{
    TutorialSquare1Class* one = FindById<TutorialSquare1Class>(tutorialIds[P1Square]);
    TutorialSquare2Class* two = FindById<TutorialSquare2Class>(tutorialIds[P2Square]);
    if (two)
        return one && one->IsDone() && two->IsDone();
    return one && one->IsDone();
}

// Part 3 ends the tutorial first and starts level one. Player 1's pad is cleared only when its
// square and highlight exist, and in parts 2 and 3 the monster square too; players then return to
// their start places, with 5 bombs after part 3.
void Level0Class::FinishPart(int part)
{
    GameRecord* record = Actors::RunningRecord();
    if (part == 3) {
        tutorial = false;
        // The game's flag too: a restart must not run the tutorial again.
        if (record)
            record->tutorial = false;
        tutorialFlags[Part3Done] = true;
        progress.StartLevelOne();
    }
    Quillworks::GameObject* p1 = Find("dozero1");
    Quillworks::GameObject* p2 = Find("dozero2");
    Quillworks::GameObject* p1Square = FindById<Quillworks::GameObject>(tutorialIds[P1Square]);
    Quillworks::GameObject* p1Light = FindById<Quillworks::GameObject>(tutorialIds[P1Highlight]);
    Quillworks::GameObject* monster = FindById<Quillworks::GameObject>(tutorialIds[MonsterSquare]);
    if (p1Square && p1Light && (part == 1 || monster)) {
        p1Square->Destroy();
        p1Light->Destroy();
        if (part > 1)
            monster->Destroy();
        if (p1) {
            p1->SetPosition(-158, 80);
            if (part == 3)
                if (PlayerHooks* hooks = Hooks(p1))
                    hooks->AddBombs(5, false);
        }
    }
    Quillworks::GameObject* p2Square = FindById<Quillworks::GameObject>(tutorialIds[P2Square]);
    Quillworks::GameObject* p2Light = FindById<Quillworks::GameObject>(tutorialIds[P2Highlight]);
    if (p2Square && p2Light) {
        p2Square->Destroy();
        p2Light->Destroy();
        if (p2) {
            p2->SetPosition(170, 80);
            if (part == 3)
                if (PlayerHooks* hooks = Hooks(p2))
                    hooks->AddBombs(5, false);
        }
    }
    // Each part shows the next tutorial background; the last resets it to frame 0, hides it and
    // shows the achievement box.
    if (part == 1) {
        SetBackgroundFrame("tutorial_background", 1);
        tutorialFlags[Part1Done] = true;
    } else if (part == 2) {
        SetBackgroundFrame("tutorial_background", 2);
        tutorialFlags[Part2Done] = true;
    } else {
        SetBackgroundFrame("tutorial_background", 0);
        Show("tutorial_background", false);
        Show("machievement1", true);
    }
    // All ids are forgotten, so the next part waits on no squares until its speech places new
    // ones.
    for (int& id : tutorialIds)
        id = -1;
}

// One frame of a part: the first unfinished speech step, else the wait for the squares, else the
// end of the part; without player 1 nothing runs.
void Level0Class::RunTutorialPart(int part)
{
    if (!Find("dozero1"))
        return;
    if (part == 1) {
        Show("tutorial_background", true);
        if (Find("dozero2"))
            Show("mouse", true);
    }
    const SpeechLine* lines = part == 1 ? part1 : part == 2 ? part2 : part3;
    const int count = part == 1 ? 3 : part == 2 ? 5 : 4;
    const int squaresFlag = part == 1 ? Part1Squares : part == 2 ? Part2Squares : Part3Squares;
    for (int i = 0; i < count; ++i) {
        if (!tutorialFlags[lines[i].flag]) {
            SpeechStep(lines[i].flag, lines[i].line1, lines[i].line2, lines[i].endAction);
            return;
        }
    }
    if (!tutorialFlags[squaresFlag]) {
        if (SquaresDone())
            tutorialFlags[squaresFlag] = true;
        return;
    }
    FinishPart(part);
}

// ------------------------------------------------------ winning and losing
void Level0Class::CheckWin()
{
    GameRecord* record = Actors::RunningRecord();
    // Won from level 16 on when no live enemy is counted; liveTotal is last set by CountEnemies
    // during a wave.
    if (!record || progress.level < 16 || progress.liveTotal != 0)
        return;
    record->endScreen = true;
    // The win pauses the game, saves it and resets the difficulty before the win screen.
    record->paused = true;
    if (SaveService* saves = Actors::Saves())
        saves->SaveGame();
    record->ResetDifficulty();
    ShowEndScreen("winscreen");
}

// An ended game takes no second player, so its offer goes with it.
void Level0Class::HideJoinOffer()
{
    GameRecord* record = Actors::RunningRecord();
    if (record && !record->twoPlayers && Find("fillertext"))
        Show("fillertext", false);
}

void Level0Class::CheckLose()
{
    GameRecord* record = Actors::RunningRecord();
    // Lost once neither player object exists.
    if (!record || Find("dozero1") || Find("dozero2"))
        return;
    record->endScreen = true;
    // Asked every frame while no player is left: write only what changed.
    if (SaveService* saves = Actors::Saves())
        saves->SaveGameIfChanged();
    record->ResetDifficulty();
    ShowEndScreen("losescreen");
}

// The end screen with its three buttons and the menu cursor in place of
// the game's mouse; nothing shows unless the level content has them all.
void Level0Class::ShowEndScreen(const char* screen)
{
    // The join offer is hidden even when end-screen items are missing.
    HideJoinOffer();
    const char* items[] = {screen, "restartbutton", "quitbutton", "returnbutton", "hudmousecursor", "mouse"};
    for (const char* name : items)
        if (!Find(name))
            return;
    // The first five items are shown; the sixth, the game's mouse, is hidden.
    for (int i = 0; i < 5; ++i)
        Show(items[i], true);
    Show("mouse", false);
}
