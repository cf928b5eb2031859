// Plays KELMIR from the menu to the win screen with keys and the mouse only:
// the splash is skipped with a key, the menu and the character selection are
// gone through as a person would, and in the main level one or two programmed
// players (KELMIR_PlayerBot) fight every level at a fixed step of 1/60 s.
// Prints each level's frames, the players' levels, health, bombs and deaths,
// and the outcome. Run under xvfb-run; see --help.
#include "bench/playthrough/KELMIR_BotDeathLog.h"
#include "bench/playthrough/KELMIR_PlayClock.h"
#include "bench/playthrough/KELMIR_PlayInput.h"
#include "bench/playthrough/KELMIR_PlayedGame.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "bench/playthrough/KELMIR_PlayerBot.h"
#include "bench/playthrough/KELMIR_TrollPractice.h"

#include "app/App_ApplicationSettings.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_Random.h"
#include "game/screens/KELMIR_CharSelectClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/content/KELMIR_MyLevelFactory.h"
#include "pal/PAL_Video.h"
#include "renderer/Renderer_IRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Every Frame call advances the game by exactly this step, so a run depends on its seed and
// options and not on the machine's speed.
const float kStep = 1.0f / 60.0f;

// Settings from the command line. With the defaults, Tor-Vin (character 2) plays alone on seed 1
// for up to 600000 frames, which is about 2.8 hours of play at 60 frames a second.
struct Options {
    int character = 2;
    int partner = -1; // player 2's character; -1: the first one player 1 leaves
    int players = 1;
    unsigned int seed = 1;
    int restarts = 0; // restarts from the end menu allowed after a loss
    long maxFrames = 600000;
    int trace = 0; // print the arena every this many frames
    std::string shots;
    int practiceTroll = 0; // difficulty of a practice fight with the troll; 0: play the game
    bool hits = false;     // in a practice fight, print each blow the troll takes
    bool shares = false;   // in a practice fight, print where the troll's time and health went
    TrollPractice::Setting practice;
    int checkpoint = 0;  // 5 or 10: start after that level, as a restart does
    int experience = -1; // the character's stored experience at the start
};

// These names are indexed by the numbers given to --character and --partner. kBossNames is the
// order in which bosses are looked up, and bossSeen keeps b + 1 of the last one seen.
const char* const kCharacterNames[3] = {"Ul-Dra", "Zub-Arkwel", "Tor-Vin"};
const char* const kBossNames[3] = {"boss", "boss2", "troll"};

// Options may come in any order. An unknown option, or one missing its value, rejects the whole
// command line. Numbers are read with atoi, so text that is not a number reads as 0.
bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--character" && more)
            o.character = std::atoi(argv[++i]);
        else if (a == "--partner" && more)
            o.partner = std::atoi(argv[++i]);
        else if (a == "--players" && more)
            o.players = std::atoi(argv[++i]);
        else if (a == "--seed" && more)
            o.seed = static_cast<unsigned int>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--restarts" && more)
            o.restarts = std::atoi(argv[++i]);
        else if (a == "--max-frames" && more)
            o.maxFrames = std::atol(argv[++i]);
        else if (a == "--trace" && more)
            o.trace = std::atoi(argv[++i]);
        else if (a == "--shots" && more)
            o.shots = argv[++i];
        else if (a == "--practice-troll" && more)
            o.practiceTroll = std::atoi(argv[++i]);
        else if (a == "--player-level" && more)
            o.practice.playerLevel = std::atoi(argv[++i]);
        else if (a == "--no-minions")
            o.practice.minions = false;
        else if (a == "--hits")
            o.hits = true;
        else if (a == "--shares")
            o.shares = true;
        else if (a == "--checkpoint" && more)
            o.checkpoint = std::atoi(argv[++i]);
        else if (a == "--experience" && more)
            o.experience = std::atoi(argv[++i]);
        else
            return false;
    }
    // Without --partner, player 2 takes Zub-Arkwel (1) when player 1 is Ul-Dra (0), and Ul-Dra
    // otherwise.
    if (o.partner < 0)
        o.partner = o.character == 0 ? 1 : 0;
    // The two characters must differ even in a one-player run, where the partner is never played.
    return o.character >= 0 && o.character <= 2 && o.partner >= 0 && o.partner <= 2 &&
           o.partner != o.character && (o.players == 1 || o.players == 2) &&
           (o.checkpoint == 0 || o.checkpoint == 5 || o.checkpoint == 10);
}

// Runs one play of the game. It builds the game, walks the menus with the shared PlayInput, and
// then plays either the main level or a troll practice one fixed step at a time, with the bots
// writing input before each game update. Both bots exist in every run, but only m_p1 plays when
// there is one player.
class Playthrough {
public:
    explicit Playthrough(const Options& options) : m_options(options), m_p1(1), m_p2(2), m_log1(1), m_log2(2) {}

    // The game is shut down before its save file is removed. rmdir removes only empty directories,
    // so anything else the game wrote under m_dir stays.
    ~Playthrough()
    {
        if (m_game) {
            m_game->Shutdown();
            m_game.Reset();
        }
        std::remove((m_dir + "/Saves/savefile.sav").c_str());
        rmdir((m_dir + "/Saves").c_str());
        rmdir(m_dir.c_str());
    }

    // Returns 0 on a win, 1 on a loss or when the frames run out, and 2 when the menus or the
    // troll's level cannot be reached.
    int Run()
    {
        m_input.Install();
        // The clock is held at the seed before the game exists. Each time the game seeds from the
        // clock while building a level, it then gets the same numbers for the same seed.
        PlayClock::Hold(long(m_options.seed));
        char pattern[] = "/tmp/kelmir_play_XXXXXX";
        // mkdtemp fills in the X's in place and returns null on failure, in which case the saves
        // go under /tmp itself.
        m_dir = mkdtemp(pattern) ? pattern : "/tmp";
        // The game starts at level index 3. ThroughTheMenus expects a key to move it on to index
        // 1.
        m_game = NewPlayedGame(3, m_dir);
        // RunFrame builds the first level before any fixed step is taken.
        m_game->RunFrame();
        if (!ThroughTheMenus())
            return 2;
        if (m_options.practiceTroll > 0)
            return PracticeTroll();
        return PlayMainLevel();
    }

private:
    // Advances the game by count fixed steps with whatever input is held at the time.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_game->Update(kStep);
    }

    // The press and the release fall on separate frames, so the game sees the key go down and then
    // come up.
    void Tap(int key)
    {
        m_input.Hold(key, true);
        Frame();
        m_input.Hold(key, false);
        Frame();
    }

    bool Fail(const char* what)
    {
        std::printf("could not get %s\n", what);
        return false;
    }

    // Splash, main menu (new game, players, no tutorial), character selection.
    bool ThroughTheMenus()
    {
        Frame(5);
        Tap(Keys::A);
        // Waits at most 10 frames for level 1 to come in.
        for (int i = 0; i < 10 && m_game->GetCurrentLevelIndex() != 1; ++i)
            Frame();
        if (m_game->GetCurrentLevelIndex() != 1)
            return Fail("past the splash");
        Frame(2);
        Tap(Keys::Down); // onto New game
        Frame();
        Tap(Keys::Enter);
        Frame();
        if (m_options.players == 2) {
            Tap(Keys::Right); // from one player to two
            Frame();
        }
        Tap(Keys::Enter);
        Frame();
        for (int i = 0; i < 2; ++i) { // from the tutorial to none
            Tap(Keys::Right);
            Frame();
        }
        Tap(Keys::Enter);
        for (int i = 0; i < 10 && m_game->GetCurrentLevelIndex() != 2; ++i)
            Frame();
        // Checks that the walk through the menu landed where intended: level 2, no tutorial, and
        // the number of players asked for.
        if (m_game->GetCurrentLevelIndex() != 2 || m_game->tutorial || m_game->twoPlayers != (m_options.players == 2))
            return Fail("through the main menu");
        Frame(2);

        // Player 1 walks its arrow with A/D and confirms with K.
        CharSelectClass* select = dynamic_cast<CharSelectClass*>(m_game->GetCurrentLevel());
        // Player 2 picks first, with the mouse. The picture's position, with its origin at the
        // window's centre and y up, is turned into window pixels with y down; a picture at (-200,
        // 100) puts the cursor at (312, 283).
        if (m_options.players == 2 && select) {
            // Player 2 points at its picture and clicks.
            const char* pictures[3] = {"uldrascreen", "zubarkwelscreen", "torvinscreen"};
            if (Quillworks::GameObject* picture = Quillworks::FindObject<Quillworks::GameObject>(pictures[m_options.partner])) {
                const Math::Point2D at = picture->GetPosition();
                m_input.PlaceCursor(int(at.x) + PlayInput::Width / 2, PlayInput::Height - 1 - (int(at.y) + PlayInput::Height / 2));
                Frame(3);
                m_input.HoldButton(0, true);
                Frame();
                m_input.HoldButton(0, false);
                Frame();
            }
        }
        // Each tap moves player 1's arrow one picture toward the wanted character, for at most
        // four tries.
        for (int i = 0; i < 4 && select && select->p1Cursor != m_options.character; ++i) {
            Tap(select->p1Cursor < m_options.character ? Keys::D : Keys::A);
            Frame();
        }
        Tap(Keys::K);
        // For playing the later levels over and over: what a game lost there
        // would leave in the record.
        m_game->checkpoint = m_options.checkpoint;
        // The stored experience goes to player 1's character and, in a two-player run, to the
        // partner; -1 leaves it as stored.
        if (m_options.experience >= 0)
            for (int n = 0; n < m_options.players; ++n)
                m_game->SetExperience(n, n == 0 ? m_options.character : m_options.partner, m_options.experience);
        // Waits up to 90 frames for the main level (index 0), then checks that each player got the
        // character asked for.
        for (int i = 0; i < 90 && m_game->GetCurrentLevelIndex() != 0; ++i)
            Frame();
        if (m_game->GetCurrentLevelIndex() != 0 || m_game->player1Character != m_options.character ||
            (m_options.players == 2 && m_game->player2Character != m_options.partner))
            return Fail("through the character selection");
        // The game's random numbers are reseeded once the main level is in. Everything after the
        // level's build then follows the seed.
        Quillworks::SeedRandom(m_options.seed);
        return true;
    }

    // Null whenever the current level is not the main level's class, for instance between levels.
    Level0Class* Level() const { return dynamic_cast<Level0Class*>(m_game->GetCurrentLevel()); }

    // Counts the objects of that name that exist right now.
    static int Count(const char* name)
    {
        std::vector<Quillworks::GameObject*> found;
        Quillworks::GetGameObjectsByName(name, found);
        return int(found.size());
    }

    // Null while that player is not in the arena; falls are counted from this.
    DozeroClass* Player(int n) const { return Quillworks::FindObject<DozeroClass>(n == 1 ? "dozero1" : "dozero2"); }

    // The software rasteriser takes most of a frame's time: without
    // screenshots the main level's viewports are taken out, so nothing is
    // drawn; the game's objects are untouched.
    void StopDrawing()
    {
        Level0Class* level = Level();
        if (!level || level->GetViewportsCount() == 0)
            return;
        // The removed viewports are kept so that Shot can put them back for one drawn frame.
        m_viewports.clear();
        while (level->GetViewportsCount() > 0) {
            // Index 0 is always taken, because each removal shifts the rest down.
            m_viewports.push_back(level->GetViewport(0));
            level->RemoveViewport(level->GetViewport(0));
        }
    }

    // A shot is drawn by the run's own next frame: an extra frame would move
    // the world on, and a run with shots would no longer play as one without.
    void Shot(const std::string& name)
    {
        // Without --shots, nothing is drawn or saved.
        if (m_options.shots.empty())
            return;
        // The name waits while the next frame draws with the viewports restored. KeepPendingShot
        // reads that frame at the top of the next loop, and StopDrawing then takes the viewports
        // out again.
        m_pendingShot = name;
        if (Level0Class* level = Level()) {
            for (auto& viewport : m_viewports)
                level->AddViewport(viewport.Get());
            m_viewports.clear();
        }
    }

    void KeepPendingShot()
    {
        if (m_pendingShot.empty())
            return;
        // The file is named after the event and written in the --shots directory.
        const std::string path = m_options.shots + "/" + m_pendingShot + ".ppm";
        m_pendingShot.clear();
        std::vector<uint8_t> raw;
        m_game->GetRenderer()->ReadPixels(raw);
        const std::size_t width = PlayInput::Width, height = PlayInput::Height, row = width * 3;
        // At least 3 bytes a pixel of the 1024 x 768 window are needed; with fewer, nothing is
        // written and the shot is dropped.
        if (raw.size() < row * height)
            return;
        // The stride is whatever the buffer holds per row. Only the first width x 3 bytes of each
        // row are written.
        const std::size_t stride = raw.size() / height;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fprintf(out, "P6\n%zu %zu\n255\n", width, height);
            // Rows are written in reverse order, so the buffer's last row becomes the image's
            // first.
            for (std::size_t y = 0; y < height; ++y)
                std::fwrite(&raw[(height - 1 - y) * stride], 1, row, out);
            std::fclose(out);
            std::printf("  screenshot %s\n", path.c_str());
        }
    }

    // One player's status for the printed lines. A fallen player shows as down, with its bombs
    // used and its deaths still counted.
    std::string PlayerLine(int n, PlayerBot& bot, int deaths)
    {
        char line[160];
        if (DozeroClass* p = Player(n))
            std::snprintf(line, sizeof line, "P%d lvl %2d hp %3d/%3d bombs %d used %2d deaths %d", n, p->level,
                          int(p->health), int(p->maxHealth), p->bombs, bot.BombsUsed(), deaths);
        else
            std::snprintf(line, sizeof line, "P%d down            used %2d deaths %d", n, bot.BombsUsed(), deaths);
        return line;
    }

    // The programmed players fight until the win screen, or the lose screen
    // with no restart left.
    int PlayMainLevel()
    {
        std::printf("KELMIR played: %s%s%s, seed %u\n", kCharacterNames[m_options.character],
                    m_options.players == 2 ? " with " : "", m_options.players == 2 ? kCharacterNames[m_options.partner] : "",
                    m_options.seed);
        // levelShown and levelStart time each level in frames. bossSeen holds b + 1 of the last
        // boss seen. bossArrived and bossDown hold the frames of its arrival and fall, or -1 while
        // there is none.
        int levelShown = 0, levelStart = 0, bossSeen = 0, bossArrived = -1, bossDown = -1;
        int deaths[2] = {0, 0}, restarts = 0;
        bool alive[2] = {true, m_options.players == 2};
        long frame = 0, total = 0;
        int best = 0;
        // The loop ends on a win, on a loss with no restart left, or after --max-frames frames in
        // all, restarts included.
        for (; total < m_options.maxFrames; ++frame, ++total) {
            // A shot asked for on the last pass is read now, after the frame that drew it.
            KeepPendingShot();
            Level0Class* level = Level();
            // Between levels, such as during a restart, frames pass with no one playing and still
            // count against the limit.
            if (!level) {
                Frame();
                continue;
            }
            // This runs on every pass, so a rebuilt level, or viewports restored for a shot, stop
            // drawing again.
            StopDrawing();
            // A change of level prints the level just finished. Level 0 at the start, and levels
            // above 15, print nothing.
            if (level->progress.level != levelShown) {
                if (levelShown > 0 && levelShown <= 15)
                    std::printf("level %2d  %6ld frames  difficulty %d  %s  %s\n", levelShown, frame - levelStart,
                                m_game->difficulty, PlayerLine(1, m_p1, deaths[0]).c_str(),
                                m_options.players == 2 ? PlayerLine(2, m_p2, deaths[1]).c_str() : "");
                std::fflush(stdout);
                levelShown = level->progress.level;
                levelStart = int(frame);
            }
            // The boss's arrival once it is on the screen, and its fall.
            for (int b = 0; b < 3; ++b) {
                std::vector<Quillworks::GameObject*> found;
                Quillworks::GetGameObjectsByName(kBossNames[b], found);
                Enemy* boss = found.empty() ? nullptr : dynamic_cast<Enemy*>(found[0]);
                if (boss && bossSeen != b + 1) {
                    bossSeen = b + 1;
                    bossArrived = -1;
                    std::printf("  %s enters: health %d at difficulty %d\n", kBossNames[b], int(boss->maxHealth),
                                m_game->difficulty);
                }
                if (boss && bossArrived < 0 && boss->inArena) {
                    bossArrived = int(frame);
                    Shot(std::string(kBossNames[b]) + "-arrives");
                }
                // A boss is taken as fallen when it has vanished after arriving while some object
                // named "dead" exists. Its frames in the arena are printed, together with the burn
                // line for boss2.
                if (!boss && bossSeen == b + 1 && bossArrived >= 0 && bossDown < 0 && Count("dead") > 0) {
                    bossDown = int(frame);
                    std::printf("  %s falls after %d frames in the arena\n", kBossNames[b], bossDown - bossArrived);
                    BurnLine();
                }
            }
            // The fall's shot is taken 40 frames after the fall, and then the boss's frames are
            // cleared for the next boss.
            if (bossDown >= 0 && frame == bossDown + 40) {
                Shot(std::string(kBossNames[bossSeen - 1]) + "-falls");
                bossDown = -1;
                bossArrived = -1;
            }
            m_log1.Watch(Player(1), level->progress.level);
            if (m_options.players == 2)
                m_log2.Watch(Player(2), level->progress.level);
            best = std::max(best, level->progress.level);
            CountFalls(alive, deaths);
            // On the end screen, the game's paused flag tells a win from a loss.
            if (m_game->endScreen) {
                const bool won = m_game->paused;
                Shot(won ? "win" : "lose");
                // Three more frames let the end screen draw before its shot is kept.
                Frame(3);
                KeepPendingShot();
                if (won) {
                    std::printf("level %2d  %6ld frames  difficulty %d  %s  %s\n", levelShown, frame - levelStart,
                                m_game->difficulty, PlayerLine(1, m_p1, deaths[0]).c_str(),
                                m_options.players == 2 ? PlayerLine(2, m_p2, deaths[1]).c_str() : "");
                    Summary(best);
                    std::printf("outcome: WIN after %ld frames (%.1f minutes of play), %d deaths, %d restarts\n", total,
                                double(total) / 3600.0, deaths[0] + deaths[1], restarts);
                    return 0;
                }
                // After a loss, each boss still present is printed with the health it had left.
                for (const char* name : kBossNames) {
                    std::vector<Quillworks::GameObject*> found;
                    Quillworks::GetGameObjectsByName(name, found);
                    for (Quillworks::GameObject* o : found)
                        if (Enemy* e = dynamic_cast<Enemy*>(o))
                            std::printf("  lost at level %d with %s at %d of %d health\n", levelShown, name,
                                        int(e->health), int(e->maxHealth));
                }
                BurnLine();
                // With no restart left, the run ends as a loss, with exit code 1.
                if (restarts >= m_options.restarts) {
                    Summary(best);
                    std::printf("outcome: LOST at level %d after %ld frames, %d deaths\n", levelShown, total,
                                deaths[0] + deaths[1]);
                    return 1;
                }
                ++restarts;
                // Keys and buttons the bots were holding are released, so none of them carries
                // into the clicks on the end menu.
                m_input.ReleaseAll();
                Restart();
                // Each restart reseeds with the seed plus the restart count, so restart 1 on seed
                // 7 plays on seed 8, and runs stay repeatable.
                Quillworks::SeedRandom(m_options.seed + unsigned(restarts));
                // Level and boss tracking start over, so the level at the checkpoint is timed and
                // announced again.
                levelShown = 0;
                bossSeen = 0;
                continue;
            }
            // The burn is counted before the players act, on the state the last frame left.
            CountBurn();
            PlayFrame(frame);
        }
        // Reached only when the frame limit runs out before an end screen.
        Summary(best);
        std::printf("outcome: NOT FINISHED after %ld frames at level %d\n", total, levelShown);
        return 1;
    }

    // Null when there is no troll, or when the object of that name is not an Enemy.
    static Enemy* Troll()
    {
        std::vector<Quillworks::GameObject*> found;
        Quillworks::GetGameObjectsByName("troll", found);
        return found.empty() ? nullptr : dynamic_cast<Enemy*>(found[0]);
    }

    // A fight with the troll alone from the start of its level: the troll's
    // health lost per 1000 frames in the arena and how the players fare.
    int PracticeTroll()
    {
        m_options.practice.difficulty = m_options.practiceTroll;
        StopDrawing();
        // SetUp advances the game through this Frame until the troll's level is reached. If it
        // fails, the message is printed and the exit code is 2.
        if (!TrollPractice::SetUp(*m_game, m_options.practice, [this] { Frame(); }))
            return Fail("to the troll's level"), 2;
        // --max-frames counts only when it is set below its default; otherwise a practice runs
        // 30000 frames.
        const long limit = m_options.maxFrames < 600000 ? m_options.maxFrames : 30000;
        int deaths[2] = {0, 0};
        bool alive[2] = {true, m_options.players == 2};
        long arrived = -1, frame = 0;
        float start = 0.0f, health = 0.0f, maxHealth = 0.0f;
        const char* outcome = "TIMEOUT";
        for (; frame < limit; ++frame) {
            StopDrawing();
            Enemy* troll = Troll();
            // Each blow: how far off player 1 stood and whether the troll
            // was stepping aside.
            TrollClass* hit = dynamic_cast<TrollClass*>(troll);
            // A blow is a drop in health below last frame's value. It is printed only after the
            // troll has arrived, and only while player 1 is in the arena to measure the distance
            // from.
            if (m_options.hits && hit && arrived >= 0 && hit->health < health && Player(1)) {
                const DozeroClass* p = Player(1);
                std::printf("  hit f%ld %.0f at %.0f, stepping aside %d more frames, troll (%.0f,%.0f) P1 (%.0f,%.0f) aim %.0f\n",
                            frame, health - hit->health,
                            std::hypot(p->GetPositionX() - hit->GetPositionX(), p->GetPositionY() - hit->GetPositionY()),
                            hit->evadeTimer, hit->GetPositionX(), hit->GetPositionY(), p->GetPositionX(), p->GetPositionY(),
                            p->aimAngle);
            }
            // health keeps the last value seen so the next frame can see a drop. start is the
            // troll's health on its arrival.
            if (troll) {
                health = troll->health;
                maxHealth = troll->maxHealth;
                if (arrived < 0 && troll->inArena) {
                    arrived = frame;
                    start = health;
                }
            } else if (arrived >= 0) {
                health = 0.0f;
                outcome = "WIN";
                break;
            }
            if (Level0Class* level = Level()) {
                m_log1.Watch(Player(1), level->progress.level);
                if (m_options.players == 2)
                    m_log2.Watch(Player(2), level->progress.level);
            }
            CountFalls(alive, deaths);
            if (m_game->endScreen) {
                outcome = "LOST";
                break;
            }
            // The shares count only from the troll's arrival.
            if (m_options.shares && arrived >= 0)
                CountTroll(hit);
            PlayFrame(frame);
        }
        // Frames fought run from the arrival. An arrival at frame 400 and a win at 10400 give
        // 10000 frames, and 3000 health lost then prints as 300 per 1000 frames.
        const long fought = arrived >= 0 ? frame - arrived : 0;
        std::printf("practice %s d%d L%d %s%s%s seed %u: %s after %ld frames, troll %d of %d lost (%.0f per 1000 frames), "
                    "deaths %d, %s%s%s\n",
                    m_options.practice.minions ? "minions" : "alone", m_options.practiceTroll,
                    m_options.practice.playerLevel, kCharacterNames[m_options.character],
                    m_options.players == 2 ? "+" : "", m_options.players == 2 ? kCharacterNames[m_options.partner] : "",
                    m_options.seed, outcome, fought, int(start - health), int(maxHealth),
                    fought > 0 ? double(start - health) * 1000.0 / double(fought) : 0.0, deaths[0] + deaths[1],
                    PlayerLine(1, m_p1, deaths[0]).c_str(), m_options.players == 2 ? ", " : "",
                    m_options.players == 2 ? PlayerLine(2, m_p2, deaths[1]).c_str() : "");
        if (m_options.shares)
            TrollShares();
        // The exit code is 0 only for a win; a loss or a timeout gives 1.
        return std::strcmp(outcome, "WIN") == 0 ? 0 : 1;
    }

    // The troll's frames in the arena by what it was doing and where Ul-Dra
    // stood, and its health lost to the burn and to everything else. A
    // flame's touch shows as a raised burn until the burn is at its cap.
    struct TrollCount {
        // Frame counts: by phase, stepping aside, burning, burning at Ul-Dra's cap, Ul-Dra more
        // than 40 beyond its flame's reach, and frames in which the burn rose.
        long frames = 0, chase = 0, vanish = 0, volleys = 0, stepping = 0, burning = 0, capped = 0, beyond = 0,
             raised = 0;
        long phaseBurning[3] = {0, 0, 0};
        double built = 0.0; // the burn's rises, touch by touch
        bool ulDra = false;
        // burnt sums burnDamage over the burning frames, and lost sums the drops in health; the At
        // arrays split both by phase. health starts at -1, so the first frame counts no drop.
        double burnt = 0.0, lost = 0.0, burnAt[3] = {0.0, 0.0, 0.0}, lostAt[3] = {0.0, 0.0, 0.0};
        float health = -1.0f, burn = 0.0f;
        int phase = 0;
    } m_troll;

    // Runs once a frame from the troll's arrival. The drop in health and the rise in burn since
    // the last frame are added before the new values are kept, so each change counts once.
    void CountTroll(const TrollClass* troll)
    {
        TrollCount& t = m_troll;
        if (!troll)
            return;
        // The player who is Ul-Dra, if either is; with none, the cap and reach counts stay as they
        // are.
        const DozeroClass* ulDra = nullptr;
        for (int n = 1; n <= 2; ++n)
            if (const DozeroClass* p = Player(n))
                if (p->character == GameRecord::CharacterCS)
                    ulDra = p;
        // Nothing is counted on the first frame, and a rise in health counts as 0.
        const float lost = t.health >= 0.0f ? std::max(0.0f, t.health - troll->health) : 0.0f;
        t.lost += lost;
        t.lostAt[t.phase] += lost;
        // Any rise in burnDamage above 0.001 counts as one raised frame, and the size of the rise
        // goes into built.
        t.raised += troll->burnDamage > t.burn + 0.001f;
        t.built += std::max(0.0f, troll->burnDamage - t.burn);
        t.ulDra = t.ulDra || ulDra;
        t.health = troll->health;
        t.burn = troll->burnDamage;
        ++t.frames;
        // 0 chasing, 1 vanished, 2 teleporting with its volleys.
        const bool seen = troll->GetOpacity() > 0.0f;
        // The phase moves through three states. A zero phaseTimer means the chase. The first frame
        // after it is vanished, and vanished lasts while the troll is unseen. Once the troll is
        // seen again, and on every frame after that, it is the volleys, until phaseTimer is back
        // at 0.
        if (troll->phaseTimer == 0)
            t.phase = 0;
        else if (t.phase == 0 || (t.phase == 1 && !seen))
            t.phase = 1;
        else
            t.phase = 2;
        (t.phase == 0 ? t.chase : t.phase == 1 ? t.vanish : t.volleys) += 1;
        t.stepping += troll->evadeTimer > 0;
        if (troll->burnTimer > 0) {
            ++t.burning;
            ++t.phaseBurning[t.phase];
            t.burnt += troll->burnDamage;
            t.burnAt[t.phase] += troll->burnDamage;
            // "At the cap" means within 0.01 of the cap for Ul-Dra's current level.
            t.capped += ulDra && troll->burnDamage >= BotUlDra::BurnCap(ulDra->level) - 0.01f;
        }
        // Beyond means Ul-Dra stands more than 40 past its flame's reach from the troll's
        // position.
        if (ulDra)
            t.beyond += std::hypot(ulDra->GetPositionX() - troll->GetPositionX(), ulDra->GetPositionY() - troll->GetPositionY()) >
                        BotUlDra::FlameReach(ulDra->level) + 40.0f;
    }

    void TrollShares()
    {
        const TrollCount& t = m_troll;
        // With no troll frames, nothing is printed, which also avoids dividing by zero.
        if (t.frames == 0)
            return;
        // Each count is a share of the troll's frames; 1500 chase frames out of 6000 print as
        // 25.0%.
        auto pct = [&t](long n) { return 100.0 * double(n) / double(t.frames); };
        std::printf("  troll frames %ld: chase %.1f%% vanished %.1f%% volleys %.1f%%; stepping aside %.1f%%; burning "
                    "%.1f%% (chase %.1f%%, vanished %.1f%%, volleys %.1f%%), at the cap %.1f%%; burn raised %.1f%%; "
                    "Ul-Dra out of reach %.1f%%\n",
                    t.frames, pct(t.chase), pct(t.vanish), pct(t.volleys), pct(t.stepping), pct(t.burning),
                    pct(t.phaseBurning[0]), pct(t.phaseBurning[1]), pct(t.phaseBurning[2]), pct(t.capped),
                    pct(t.raised), pct(t.beyond));
        // "Other" is the health lost that the burn's sum does not cover, in all and per phase.
        std::printf("  troll lost %.0f: burn %.0f (chase %.0f, vanished %.0f, volleys %.0f), other %.0f (chase %.0f, "
                    "vanished %.0f, volleys %.0f)\n",
                    t.lost, t.burnt, t.burnAt[0], t.burnAt[1], t.burnAt[2], t.lost - t.burnt, t.lostAt[0] - t.burnAt[0],
                    t.lostAt[1] - t.burnAt[1], t.lostAt[2] - t.burnAt[2]);
        if (t.ulDra)
            std::printf("  troll burn built %.2f in all (each flame's touch adds to it until the cap)\n", t.built);
    }

    void Summary(int best)
    {
        m_log1.Summary();
        if (m_options.players == 2)
            m_log2.Summary();
        std::printf("highest level %d\n", best);
    }

    // A player that was on the field last frame and is gone now has fallen.
    void CountFalls(bool alive[2], int deaths[2])
    {
        // Presence is compared with last frame's. Player 2 in a one-player run starts absent, so
        // it never counts a death.
        for (int n = 0; n < 2; ++n) {
            const bool now = Player(n + 1) != nullptr;
            if (alive[n] && !now)
                ++deaths[n];
            alive[n] = now;
        }
    }

    // One frame of play: the players' keys and mouse, then the game.
    void PlayFrame(long frame)
    {
        // Trace prints before the bots act, on the same state they are about to see.
        if (m_options.trace > 0 && frame % m_options.trace == 0)
            Trace(frame);
        // Both bots write into the one PlayInput. Player 1 uses letter keys, and player 2 uses the
        // arrows and the mouse buttons.
        m_p1.Play(m_input);
        if (m_options.players == 2)
            m_p2.Play(m_input);
        // This must follow m_p2.Play. While player 2 is down, its bot releases the arrow keys,
        // which would undo the revive's press.
        ReviveSecondPlayer();
        // The game steps only after every input for this frame is set.
        Frame();
    }

    void Trace(long frame)
    {
        std::printf("  f%ld", frame);
        for (int n = 1; n <= 2; ++n)
            if (DozeroClass* p = Player(n))
                std::printf(" P%d(%.0f,%.0f hp %.0f aim %.0f)", n, p->GetPositionX(), p->GetPositionY(), p->health,
                            p->aimAngle);
        for (const char* name : kBossNames) {
            std::vector<Quillworks::GameObject*> found;
            Quillworks::GetGameObjectsByName(name, found);
            for (Quillworks::GameObject* o : found)
                if (Enemy* e = dynamic_cast<Enemy*>(o))
                    std::printf(" %s(%.0f,%.0f hp %.0f %s:%d burn %.2f/%d)", name, e->GetPositionX(), e->GetPositionY(),
                                e->health, e->GetCurrentAnimationName().c_str(), e->GetCurrentFrameIndex(), e->burnDamage,
                                e->burnTimer);
        }
        int minions = 0;
        DozeroClass* one = Player(1);
        float nearest = 1e9f;
        const char* nearestName = "";
        // Minions are counted by name. squarebullet and current count toward the nearest distance
        // from player 1, but not as minions.
        for (const char* name : {"geometrash", "quadripectoral", "exyour", "exyournot", "and", "andnot", "squarebullet", "current"}) {
            std::vector<Quillworks::GameObject*> found;
            Quillworks::GetGameObjectsByName(name, found);
            if (std::strcmp(name, "squarebullet") != 0 && std::strcmp(name, "current") != 0)
                minions += int(found.size());
            for (Quillworks::GameObject* o : found)
                if (one) {
                    const float d = std::hypot(o->GetPositionX() - one->GetPositionX(), o->GetPositionY() - one->GetPositionY());
                    if (d < nearest)
                        nearest = d, nearestName = name;
                }
        }
        std::printf(" near %s %.0f", nearestName, nearest);
        // Lasers of both the second boss and the troll are counted together.
        std::printf(" minions %d lasers %d\n", minions, Count("bosslaser") + Count("trolllaser"));
    }

    // The end menu's Restart, then Yes, with the mouse: play resumes at the
    // checkpoint.
    void Restart()
    {
        std::printf("  restart from the end menu\n");
        // Up to 5 rounds, while the end screen lasts: click Restart, then Yes, each only if it is
        // visible. The cursor is placed from world position to window pixels, as for the character
        // pictures.
        for (int attempt = 0; attempt < 5 && m_game->endScreen; ++attempt)
            for (const char* button : {"restartbutton", "restartyesbutton"}) {
                Quillworks::GameObject* b = Quillworks::FindObject<Quillworks::GameObject>(button);
                if (!b || !b->GetVisible())
                    continue;
                m_input.PlaceCursor(int(b->GetPositionX()) + PlayInput::Width / 2,
                                    PlayInput::Height - 1 - (int(b->GetPositionY()) + PlayInput::Height / 2));
                Frame(3);
                m_input.HoldButton(0, true);
                Frame();
                m_input.HoldButton(0, false);
                Frame(2);
            }
        // A few more frames let the restarted level come in before play resumes.
        Frame(3);
    }

    // In a game begun by two, a fallen player 2 picks its character again
    // (Left or Right) and confirms with Enter.
    void ReviveSecondPlayer()
    {
        // Acts only when player 2 is down, player 1 is still in the arena, and the level has not
        // yet set player 2 up.
        if (m_options.players != 2 || Player(2) || !Player(1))
            return;
        Level0Class* level = Level();
        if (!level || level->p2SetUp)
            return;
        const int wanted = m_options.partner;
        // Chooses the arrow that reaches the wanted character from player 1's character, as
        // Level0Class::Player2Left gives it.
        const int key = Level0Class::Player2Left(m_options.character) == wanted ? Keys::Left : Keys::Right;
        // A four-frame cycle. Step 0 presses the arrow, step 1 lets it go, step 2 presses Enter
        // only if the wanted character is showing, and step 3 lets go of both.
        if (m_reviveStep % 4 == 0)
            m_input.Hold(key, true);
        else if (m_reviveStep % 4 == 2)
            m_input.Hold(Keys::Enter, m_game->player2Character == wanted);
        else
            m_input.Hold(key, false), m_input.Hold(Keys::Enter, false);
        ++m_reviveStep;
    }

    // The second boss against Ul-Dra's flame: the frames it spends in the
    // arena, those at the hottest burn Ul-Dra's level builds, and the health
    // the burn takes of all it loses.
    struct BurnCount {
        long frames = 0, capped = 0;
        double burnt = 0.0, lost = 0.0;
        float health = -1.0f;
    } m_burn;

    // Counts boss2's frames in the arena while it has health left. The drops in health and the
    // sums of burnDamage are taken as in the troll's count.
    void CountBurn()
    {
        std::vector<Quillworks::GameObject*> found;
        Quillworks::GetGameObjectsByName("boss2", found);
        Enemy* boss = found.empty() ? nullptr : dynamic_cast<Enemy*>(found[0]);
        const DozeroClass* ulDra = nullptr;
        for (int n = 1; n <= 2; ++n)
            if (const DozeroClass* p = Player(n))
                if (p->character == GameRecord::CharacterCS)
                    ulDra = p;
        // Whether Ul-Dra plays comes from the options, so the frames count even while Ul-Dra is
        // down; only the cap count needs Ul-Dra present.
        if (!boss || !boss->inArena || boss->health <= 0.0f ||
            (m_options.character != GameRecord::CharacterCS &&
             (m_options.players != 2 || m_options.partner != GameRecord::CharacterCS)))
            return;
        BurnCount& b = m_burn;
        ++b.frames;
        if (b.health >= 0.0f)
            b.lost += std::max(0.0f, b.health - boss->health);
        b.health = boss->health;
        if (boss->burnTimer > 0)
            b.burnt += boss->burnDamage;
        b.capped += ulDra && boss->burnTimer > 0 && boss->burnDamage >= BotUlDra::BurnCap(ulDra->level) - 0.01f;
    }

    // Printed at each boss's fall and after a loss, then reset, so each boss2 fight counts on its
    // own.
    void BurnLine()
    {
        if (m_burn.frames > 0)
            std::printf("  boss2 burnt at the flame's cap %.1f%% of its %ld frames; the burn took %.0f of %.0f health\n",
                        100.0 * double(m_burn.capped) / double(m_burn.frames), m_burn.frames, m_burn.burnt,
                        m_burn.lost);
        m_burn = BurnCount();
    }

    // m_p1 and m_p2 both write into m_input. m_game is shut down and released in the destructor
    // before the save directory is removed.
    Options m_options;
    PlayInput m_input;
    PlayerBot m_p1, m_p2;
    BotDeathLog m_log1, m_log2;
    Core::Pointer<MyGame> m_game;
    std::string m_dir;
    // Runs on across every revive, so one four-frame cycle simply carries over into the next.
    int m_reviveStep = 0;
    std::vector<Core::Pointer<Quillworks::Viewport>> m_viewports;
    std::string m_pendingShot;
};

} // namespace

// Exits with 2 for bad options or no display; otherwise it returns Run's code.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: game_playthrough [--character 0|1|2] [--players 1|2] [--partner 0|1|2] [--seed N]\n"
                     "                        [--restarts N] [--max-frames N] [--trace N] [--shots DIR]\n"
                     "                        [--checkpoint 0|5|10] [--experience N]\n"
                     "  characters: 0 Ul-Dra, 1 Zub-Arkwel, 2 Tor-Vin; --shots writes PPM screenshots of each\n"
                     "  boss's arrival and fall and of the end screen; --trace N prints the arena every N frames;\n"
                     "  --restarts N lets the players restart from the end menu N times after a loss;\n"
                     "  --checkpoint and --experience start the game as one lost after that level would\n"
                     "  practice: --practice-troll D [--player-level L] [--no-minions] [--hits] [--shares] fights the troll\n"
                     "  at difficulty D from the start of its level (30000 frames unless --max-frames); --hits\n"
                     "  prints each blow it takes; --shares its frames by phase, stepping aside and burning,\n"
                     "  and its health lost to the burn and to the rest\n");
        return 2;
    }
    // An X display is needed even when nothing is drawn.
    if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo()) {
        std::fprintf(stderr, "game_playthrough needs a display (run it under xvfb-run)\n");
        return 2;
    }
    Playthrough play(options);
    return play.Run();
}
