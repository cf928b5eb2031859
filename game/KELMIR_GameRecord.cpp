/*
 * Holds the state that outlives a level and the rules that read it. NewGame resets every field and
 * calls ResetProgress, which resets the menu-level subset and calls ResetDifficulty. Experience,
 * kills and the no-contact table are flat arrays reached through index helpers. Kill indexes come
 * from the MinionKinds record slots followed by bossNames. ContactAllowed combines the fixed name
 * rules with the no-contact table, where -1 marks a free entry.
 */
#include "game/KELMIR_GameRecord.h"

namespace {
// Boss names take the kind indexes that follow the minion record slots, so bossNames[i] is kind
// MinionKindCount + i.
const char* const bossNames[GameRecord::BossKindCount] = {"boss", "boss2", "troll"};
// Experience slots per player in the order CS, Art, Math; indexed by character.
const int slotOfCharacter[GameRecord::CharacterCount] = {0, 2, 1};
} // namespace

void GameRecord::NewGame()
{
    // ResetProgress runs first, and the session fields it leaves alone are set after it.
    ResetProgress();
    twoPlayers = false;
    paused = false;
    for (int32_t& v : cheatHistory)
        v = 0;
    // Every entry becomes -1, which AddNoContactObject treats as free.
    ClearNoContactTable();
    tutorial = false;
    speechLimit = 3;
    speechCount = 0;
    checkpoint = 0;
    endScreen = false;
    loadCount = 0;
}

void GameRecord::ResetProgress()
{
    player1Character = CharacterArt;
    player2Character = CharacterMath;
    for (int32_t& v : experience)
        v = 0;
    for (int i = 0; i < KindCount; ++i) {
        kills[i] = 0;
        killFlags[i] = 0;
    }
    // Parse rejects a loaded target below 1, so this start value must stay positive for saves to
    // load.
    achievementTarget = 1200;
    achievementRecord = 0;
    // A new game starts at difficulty 1 whatever the last one reached.
    ResetDifficulty();
}

void GameRecord::ResetDifficulty()
{
    difficulty = 1;
    // Clearing these lets levels already counted raise the difficulty again.
    countedLevel[0] = countedLevel[1] = 0;
}

void GameRecord::CountLevel(int player, int level)
{
    // Only positive multiples of 4 above the last counted level count. Reaching 4 raises the
    // difficulty to 2, reaching 4 again is ignored, 6 is ignored and 8 raises it to 3. Level 0
    // never counts, since it is not above the starting 0.
    if (player < 0 || player > 1 || level % 4 != 0 || level <= countedLevel[player])
        return;
    countedLevel[player] = level;
    difficulty += 1;
}

int GameRecord::ExperienceSlot(int player, int character)
{
    if (player < 0 || player > 1 || character < 0 || character >= CharacterCount)
        return -1;
    // Player 1 with Math (1) gives 3 + slotOfCharacter[1] = 3 + 2 = 5, player 2's Math slot.
    return player * 3 + slotOfCharacter[character];
}

int32_t GameRecord::GetExperience(int player, int character) const
{
    const int slot = ExperienceSlot(player, character);
    // A bad index reads 0 without touching the array.
    return slot < 0 ? 0 : experience[slot];
}

void GameRecord::SetExperience(int player, int character, int32_t value)
{
    const int slot = ExperienceSlot(player, character);
    if (slot >= 0)
        experience[slot] = value;
}

int GameRecord::KindIndex(std::string_view name)
{
    // Returns the first matching index, so a name shared by two rows always gives the lower index.
    for (int i = 0; i < KindCount; ++i)
        if (name == KindName(i))
            return i;
    return -1;
}

const char* GameRecord::KindName(int kind)
{
    if (kind < 0 || kind >= KindCount)
        return "";
    if (kind >= MinionKindCount)
        return bossNames[kind - MinionKindCount];
    // ByRecordSlot returns the first row holding the slot, so slot 0 names the geometrash, whose
    // name the tutorial dummy also uses.
    return MinionKinds::Name(MinionKinds::ByRecordSlot(kind));
}

void GameRecord::RecordKill(const std::string& name)
{
    const int kind = KindIndex(name);
    // Boss indexes lie at MinionKindCount or above, so boss kills are not counted.
    if (kind < 0 || kind >= MinionKindCount)
        return;
    ++kills[kind];
    // The flag is set once at 200 kills; only ResetProgress clears it.
    if (kills[kind] >= 200 && killFlags[kind] == 0)
        killFlags[kind] = 1;
}

int GameRecord::AddNoContactObject(int32_t id)
{
    // Ids are not checked for duplicates, so the same id can fill two entries.
    for (int i = 0; i < NoContactSize; ++i) {
        if (noContact[i] == -1) {
            noContact[i] = id;
            return i;
        }
    }
    // When the table is full the id is not stored.
    return NoContactSize;
}

void GameRecord::RemoveNoContactObject(int32_t id)
{
    // Clears every entry holding the id, including duplicates.
    for (int32_t& v : noContact)
        if (v == id)
            v = -1;
}

bool GameRecord::IsNoContactObject(int32_t id) const
{
    for (int32_t v : noContact)
        if (v > 0 && v == id)
            return true;
    return false;
}

void GameRecord::ClearNoContactTable()
{
    for (int32_t& v : noContact)
        v = -1;
}

int GameRecord::GetCharacter(int player) const
{
    const int32_t c = player == 0 ? player1Character : player2Character;
    // Any player other than 0 reads player 2. An out-of-range stored value falls back to the
    // starting character of that player.
    return c >= 0 && c < CharacterCount ? c : (player == 0 ? CharacterArt : CharacterMath);
}

void GameRecord::SetCharacter(int player, int character)
{
    // A bad character is ignored; any player other than 0 writes player 2.
    if (character < 0 || character >= CharacterCount)
        return;
    (player == 0 ? player1Character : player2Character) = character;
}

namespace {
bool IsPlayer(const std::string& name)
{
    return name == "dozero1" || name == "dozero2";
}
bool IsPair(const std::string& a, const std::string& b, const char* x, const char* y)
{
    // Matches the pair in either order.
    return (a == x && b == y) || (a == y && b == x);
}
} // namespace

bool GameRecord::ContactAllowed(const std::string& nameA, int32_t idA, const std::string& nameB,
                                int32_t idB) const
{
    // The pause check comes first, so while paused even dead objects collide.
    if (paused)
        return true;
    if (nameA == "dead" || nameB == "dead")
        return false;
    // The two players pass through each other.
    if (IsPlayer(nameA) && IsPlayer(nameB))
        return false;
    if ((IsPlayer(nameA) && nameB == "mathbomb") || (IsPlayer(nameB) && nameA == "mathbomb"))
        return false;
    if (IsPair(nameA, nameB, "geometrash", "quadripectoral"))
        return false;
    // When no name rule applies, contact happens only if neither id is in the table.
    return !IsNoContactObject(idA) && !IsNoContactObject(idB);
}
