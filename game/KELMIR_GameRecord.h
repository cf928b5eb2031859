#pragma once

#include "game/KELMIR_MinionKinds.h"

#include <cstdint>
#include <string>
#include <string_view>

// What must outlive a level: players' characters, flags, difficulty,
// experience per player and character, kill statistics, achievement numbers,
// the checkpoint and the table of objects that make no physical contact.
// MyGame carries one; it is plain data so it can be tested on its own.
class GameRecord {
public:
    // Characters everywhere: 0 CS (Ul-Dra), 1 Math (Zub-Arkwel), 2 Art (Tor-Vin).
    enum { CharacterCS = 0, CharacterMath = 1, CharacterArt = 2, CharacterCount = 3 };
    // Kill counts: the minions in their record slots, then the three bosses.
    enum { MinionKindCount = MinionKinds::RecordCount, BossKindCount = 3 };
    enum { KindCount = MinionKindCount + BossKindCount, NoContactSize = 40, CheatLength = 9 };

    GameRecord() { NewGame(); }

    // Every field to its value at program start.
    void NewGame();
    // A new game from the main menu: characters, experience, kills and the
    // achievement numbers start again. The difficulty starts again at 1 too.
    void ResetProgress();

    // Index of the experience slot of a player (0 or 1) with a character, in
    // the table's order (CS, Art, Math per player); -1 for a bad character
    // or player.
    static int ExperienceSlot(int player, int character);
    // Stored experience of a player with a character; 0 for a bad index.
    int32_t GetExperience(int player, int character) const;
    void SetExperience(int player, int character, int32_t value);

    // Kind index of an enemy name (0..8), or -1: the minions' record slots,
    // then the three bosses, in the order of the saved kill counts.
    static int KindIndex(std::string_view name);
    static const char* KindName(int kind);
    // Counts a minion kill; bosses and unknown names change nothing.
    void RecordKill(const std::string& name);

    // Stores the id in the first free entry and returns its index; 40 when full.
    int AddNoContactObject(int32_t id);
    void RemoveNoContactObject(int32_t id);
    // True when the id (> 0) stands in the table.
    bool IsNoContactObject(int32_t id) const;
    void ClearNoContactTable();

    // The contact filter on two present objects' names and ids; the pause
    // lets every contact through.
    bool ContactAllowed(const std::string& nameA, int32_t idA, const std::string& nameB, int32_t idB) const;

    // The difficulty starts again at 1 (a new game, a win, a loss, a load).
    void ResetDifficulty();
    // A player (0 or 1) has reached a character level: every fourth level
    // raises the difficulty, once. A player brought back into the arena
    // climbs again through levels it had already reached, and those count
    // no more until the difficulty starts again.
    void CountLevel(int player, int level);

    // Character field of a player (0 or 1), always a valid character.
    int GetCharacter(int player) const;
    void SetCharacter(int player, int character);

    bool twoPlayers;
    int32_t difficulty;
    int32_t player1Character;
    int32_t player2Character;
    bool paused;
    int32_t cheatHistory[CheatLength];
    int32_t noContact[NoContactSize];
    // Player 1 CS, Art, Math, then player 2 CS, Art, Math.
    int32_t experience[6];
    bool tutorial;
    int32_t kills[KindCount];
    int32_t killFlags[KindCount];
    int32_t speechLimit;
    int32_t speechCount;
    int32_t achievementTarget;
    int32_t achievementRecord;
    int32_t checkpoint;
    bool endScreen;
    // Highest level of each player that has raised the difficulty since it
    // last started again; not saved, as the difficulty is not.
    int32_t countedLevel[2];
    // Games loaded so far: a player started before the latest load leaves
    // the loaded record alone when its level ends.
    uint32_t loadCount;
};
