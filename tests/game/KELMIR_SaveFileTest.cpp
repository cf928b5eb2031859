/*
 * Tests GameRecord's text save format and the file operations around it. SaveFile::Format writes
 * 28 groups; each is a field value plus one, times the Multiplier for its position, in lowercase
 * hex and ended by 'g'. Parse reverses this and, on any bad text, returns false with the record
 * unchanged, while Collect exports the saved fields that SameSaved compares. The disk tests give
 * each test its own TempFolder and cover Write, Read and WriteIfChanged on missing folders, failed
 * writes, non-regular files, links at temporary names and repeated saves.
 */
#include <gtest/gtest.h>

#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_SaveFile.h"

#include "FolderEntries.h"
#include "TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Every saved field gets a distinct non-default value (experience 7, 107 … 507, kills 3i + 1,
// alternating flags), so a lost or swapped field changes the comparison.
GameRecord SampleRecord()
{
    GameRecord r;
    r.player1Character = 0;
    r.player2Character = 2;
    for (int i = 0; i < 6; ++i)
        r.experience[i] = 100 * i + 7;
    for (int i = 0; i < GameRecord::KindCount; ++i) {
        r.kills[i] = 3 * i + 1;
        r.killFlags[i] = i % 2;
    }
    r.achievementTarget = 2400;
    r.achievementRecord = 1337;
    return r;
}

// Compares only what Collect exports, so fields that are not saved (difficulty, checkpoint) never
// make records differ.
bool SameSaved(const GameRecord& a, const GameRecord& b)
{
    uint32_t va[SaveFile::FieldCount], vb[SaveFile::FieldCount];
    SaveFile::Collect(a, va);
    SaveFile::Collect(b, vb);
    for (int i = 0; i < SaveFile::FieldCount; ++i)
        if (va[i] != vb[i])
            return false;
    return true;
}

// A scratch folder of the test's own.
class SaveFileDisk : public ::testing::Test {
protected:
    std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Declared before dir, so folder is constructed first and dir can read its path.
    const TempFolder folder{"kelmir_save"};
    const std::string dir = folder.Path();
};

} // namespace

TEST(SaveFile, FormatIsTwentyEightScrambledHexGroups)
{
    GameRecord r;
    r.NewGame();
    const std::string text = SaveFile::Format(r);
    int groups = 0;
    for (char c : text) {
        // Every character must be a lowercase hex digit or the 'g' mark, and the text must end in
        // 'g'.
        if (c == 'g')
            ++groups;
        else
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
    }
    EXPECT_EQ(groups, 28);
    EXPECT_EQ(text.back(), 'g');
    // First group: player 1's character 2 scrambled as (2 + 1) × m.
    char first[16];
    std::snprintf(first, sizeof(first), "%xg", 3u * SaveFile::Multiplier(0));
    EXPECT_EQ(text.compare(0, std::string(first).size(), first), 0);
}

TEST(SaveFile, ExactBytesOfAKnownRecord)
{
    GameRecord r;
    r.NewGame();
    r.player1Character = 1;
    r.kills[0] = 418;
    std::string expected;
    // Positions 1 and 2 are the two characters, 9 is kills[0], and 27 holds 1200 from the new-game
    // record. Each value v is written as (v + 1) × Multiplier(i) in hex.
    const uint32_t plain[28] = {1, 1, 0, 0, 0, 0, 0, 0, 418, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 1200, 0};
    for (int i = 0; i < 28; ++i) {
        char g[16];
        std::snprintf(g, sizeof(g), "%xg", (plain[i] + 1) * SaveFile::Multiplier(i));
        expected += g;
    }
    EXPECT_EQ(SaveFile::Format(r), expected);
}

// Each field at its own place in the file, every value distinct, so that two
// fields swapped in both the writer and the reader still show.
TEST(SaveFile, EveryFieldAtItsPositionInTheFile)
{
    GameRecord r;
    r.NewGame();
    r.player1Character = GameRecord::CharacterMath;
    r.player2Character = GameRecord::CharacterArt;
    r.SetExperience(0, GameRecord::CharacterCS, 11);
    r.SetExperience(0, GameRecord::CharacterArt, 12);
    r.SetExperience(0, GameRecord::CharacterMath, 13);
    r.SetExperience(1, GameRecord::CharacterCS, 14);
    r.SetExperience(1, GameRecord::CharacterArt, 15);
    r.SetExperience(1, GameRecord::CharacterMath, 16);
    const char* kinds[9] = {"geometrash", "quadripectoral", "exyour", "exyournot", "and",
                            "andnot", "boss", "boss2", "troll"};
    for (int k = 0; k < 9; ++k) {
        r.kills[GameRecord::KindIndex(kinds[k])] = 100 + k;
        r.killFlags[GameRecord::KindIndex(kinds[k])] = k == 3 || k == 7;
    }
    r.achievementTarget = 3600;
    r.achievementRecord = 2222;
    // Layout: characters at positions 1–2, six experiences at 3–8, nine kill counts at 9–17, nine
    // flags at 18–26 (set for the 4th and 8th kinds), then the target and the record.
    const uint32_t expected[SaveFile::FieldCount] = {1,   2,   11,  12,  13,  14,  15,  16,   100, 101,
                                                     102, 103, 104, 105, 106, 107, 108, 0,    0,   0,
                                                     1,   0,   0,   0,   1,   0,   3600, 2222};
    const std::string text = SaveFile::Format(r);
    std::size_t at = 0;
    for (int i = 0; i < SaveFile::FieldCount; ++i) {
        const std::size_t end = text.find('g', at);
        ASSERT_NE(end, std::string::npos) << "position " << i + 1;
        // Decodes a group: base-16 value, exact multiple of its Multiplier, quotient minus one.
        const uint32_t stored = uint32_t(std::stoul(text.substr(at, end - at), nullptr, 16));
        EXPECT_EQ(stored % SaveFile::Multiplier(i), 0u) << "position " << i + 1;
        EXPECT_EQ(stored / SaveFile::Multiplier(i) - 1, expected[i]) << "position " << i + 1;
        at = end + 1;
    }
    // Every character consumed, so nothing follows the 28th group.
    EXPECT_EQ(at, text.size());
}

TEST(SaveFile, RoundTripKeepsEverySavedField)
{
    const GameRecord saved = SampleRecord();
    GameRecord loaded;
    ASSERT_TRUE(SaveFile::Parse(SaveFile::Format(saved), loaded));
    EXPECT_TRUE(SameSaved(saved, loaded));
    EXPECT_EQ(loaded.experience[5], 507);
    EXPECT_EQ(loaded.achievementRecord, 1337);
}

TEST(SaveFile, LoadingChangesOnlyTheSavedFields)
{
    GameRecord loaded;
    // difficulty, checkpoint and twoPlayers are not in the file, so Parse must leave them as set
    // here.
    loaded.difficulty = 7;
    loaded.checkpoint = 10;
    loaded.twoPlayers = true;
    ASSERT_TRUE(SaveFile::Parse(SaveFile::Format(SampleRecord()), loaded));
    EXPECT_EQ(loaded.difficulty, 7);
    EXPECT_EQ(loaded.checkpoint, 10);
    EXPECT_TRUE(loaded.twoPlayers);
}

TEST(SaveFile, BadTextsLeaveTheRecordUntouched)
{
    const std::string good = SaveFile::Format(SampleRecord());
    GameRecord scrambledChar;
    scrambledChar.player1Character = 0;
    std::string badCharacter;
    {
        // Character 5 is well scrambled but no character.
        char g[16];
        // (5 + 1) × Multiplier(0) decodes cleanly to 5, so only the range check on characters can
        // refuse it.
        std::snprintf(g, sizeof(g), "%xg", 6u * SaveFile::Multiplier(0));
        badCharacter = std::string(g) + good.substr(good.find('g') + 1);
    }
    std::string notMultiple = good;
    notMultiple[0] = notMultiple[0] == '1' ? '2' : '1';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"short by one group", good.substr(0, good.rfind('g', good.size() - 2) + 1)},
        {"cut inside a group", good.substr(0, good.size() - 2)},
        {"missing end mark", good.substr(0, good.size() - 1)},
        {"one group too many", good + "25g"},
        {"trailing garbage", good + "x"},
        {"garbled digit", "zz" + good.substr(2)},
        {"nine hex digits", "1" + std::string(8, '0') + "g" + good.substr(good.find('g') + 1)},
        {"not a multiple", notMultiple},
        {"zero stored", "0g" + good.substr(good.find('g') + 1)},
        {"character out of range", badCharacter},
    };
    for (const auto& c : cases) {
        GameRecord r = SampleRecord();
        // 99 differs from the 1337 stored in the text, so a parse that wrote some fields before
        // failing would show in SameSaved.
        r.achievementRecord = 99;
        EXPECT_FALSE(SaveFile::Parse(c.text, r)) << c.what;
        EXPECT_TRUE(SameSaved(r, [] {
            GameRecord s = SampleRecord();
            s.achievementRecord = 99;
            return s;
        }())) << c.what;
    }
}

TEST(SaveFile, WhiteSpaceAroundGroupsIsAccepted)
{
    std::string spaced;
    for (char c : SaveFile::Format(SampleRecord())) {
        spaced += c;
        if (c == 'g')
            spaced += ' ';
    }
    spaced += "\n";
    GameRecord r;
    EXPECT_TRUE(SaveFile::Parse(spaced, r));
    EXPECT_TRUE(SameSaved(r, SampleRecord()));
}

TEST(SaveFile, HugeValuesAreClampedSoTheFileStaysReadable)
{
    GameRecord r = SampleRecord();
    r.kills[0] = 2000000000;
    r.experience[0] = -5;
    GameRecord loaded;
    ASSERT_TRUE(SaveFile::Parse(SaveFile::Format(r), loaded));
    EXPECT_EQ(loaded.experience[0], 0);
    // Groups have at most eight hex digits, so out-of-range values are clamped: -5 reads back as 0
    // and the huge kill count stays large instead of wrapping.
    EXPECT_GT(loaded.kills[0], 20000000);
}

TEST_F(SaveFileDisk, WriteCreatesTheFolderAndReadGetsItBack)
{
    const std::string path = dir + "/Saves/savefile.sav";
    ASSERT_TRUE(SaveFile::Write(path, SampleRecord()));
    EXPECT_EQ(ReadAll(path), SaveFile::Format(SampleRecord()));
    // Only the save itself in the folder shows no temporary file survived the write.
    EXPECT_EQ(FolderEntries(dir + "/Saves"), (std::vector<std::string>{"savefile.sav"})) << "temporary file left behind";
    GameRecord r;
    ASSERT_TRUE(SaveFile::Read(path, r));
    EXPECT_TRUE(SameSaved(r, SampleRecord()));
}

TEST_F(SaveFileDisk, MissingOrDamagedFileLeavesTheRecord)
{
    const std::string path = dir + "/Saves/savefile.sav";
    GameRecord r = SampleRecord();
    EXPECT_FALSE(SaveFile::Read(path, r));
    // Write first so the folder and file exist; the three groups then make a file too short to
    // parse.
    ASSERT_TRUE(SaveFile::Write(path, GameRecord()));
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "1g2g3g";
    }
    EXPECT_FALSE(SaveFile::Read(path, r));
    EXPECT_TRUE(SameSaved(r, SampleRecord()));
}

TEST_F(SaveFileDisk, FailedWriteKeepsTheOldSaveAndSaysWhy)
{
    const std::string path = dir + "/Saves/savefile.sav";
    ASSERT_TRUE(SaveFile::Write(path, SampleRecord()));
    // A folder at the file's name cannot be replaced by the new file.
    ASSERT_EQ(rename(path.c_str(), (dir + "/kept").c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
    std::string error;
    EXPECT_FALSE(SaveFile::Write(path, GameRecord(), &error));
    // The error text names the path that failed.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    rmdir(path.c_str());
    ASSERT_EQ(rename((dir + "/kept").c_str(), path.c_str()), 0);
    GameRecord r;
    ASSERT_TRUE(SaveFile::Read(path, r));
    EXPECT_TRUE(SameSaved(r, SampleRecord()));
    // Nor can a file stand where the folder should be.
    std::ofstream(dir + "/notafolder") << "x";
    EXPECT_FALSE(SaveFile::Write(dir + "/notafolder/savefile.sav", GameRecord(), &error));
    // The folder part of the path is a file, and the error must carry that system message.
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    std::remove((dir + "/notafolder").c_str());
    // The failed writes left no temporary file beside the restored save.
    EXPECT_EQ(FolderEntries(dir + "/Saves"), (std::vector<std::string>{"savefile.sav"}));
}

// Whatever is not a regular file at the save's name is refused at once: a
// FIFO would otherwise hold the game in its open until a writer came.
TEST_F(SaveFileDisk, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    const std::string path = dir + "/Saves/savefile.sav";
    // Made by hand so the FIFO and folder can be created at the save's name.
    ASSERT_EQ(mkdir((dir + "/Saves").c_str(), 0777), 0);
    const struct {
        const char* what;
        int (*make)(const char*);
    } cases[] = {{"FIFO", [](const char* p) { return mkfifo(p, 0644); }},
                 {"folder", [](const char* p) { return mkdir(p, 0755); }}};
    for (const auto& c : cases) {
        ASSERT_EQ(c.make(path.c_str()), 0) << c.what;
        GameRecord r = SampleRecord();
        std::string error;
        EXPECT_FALSE(SaveFile::Read(path, r, &error)) << c.what;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(SameSaved(r, SampleRecord())) << c.what;
        // Clears the case's FIFO or empty folder before the next one is made at the same path.
        std::remove(path.c_str());
    }
}

// Links named like temporary files (stale ones, or links to another of the
// player's files) are never written through, nor is their target removed.
TEST_F(SaveFileDisk, ALinkAtATemporaryNameIsNotWrittenThrough)
{
    const std::string path = dir + "/Saves/savefile.sav";
    const std::string other = dir + "/other.txt";
    {
        std::ofstream out(other, std::ios::binary);
        out << "keep me";
    }
    ASSERT_TRUE(SaveFile::Write(path, GameRecord()));
    const struct {
        const char* what;
        int (*make)(const char*, const char*);
    } cases[] = {{"symbolic link", symlink}, {"hard link", link}};
    for (const auto& c : cases) {
        // A name inside the Saves folder that the test treats as a temporary file's name; the
        // write must still succeed without touching other.
        const std::string linkName = dir + "/Saves/.saving.link00";
        ASSERT_EQ(c.make(other.c_str(), linkName.c_str()), 0) << c.what;
        EXPECT_TRUE(SaveFile::Write(path, SampleRecord())) << c.what;
        EXPECT_EQ(ReadAll(other), "keep me") << c.what;
        EXPECT_EQ(ReadAll(path), SaveFile::Format(SampleRecord())) << c.what;
        unlink(linkName.c_str());
    }
    std::remove(other.c_str());
}

TEST_F(SaveFileDisk, RepeatedSavesOfTheSameRecordWriteOnce)
{
    const std::string path = dir + "/Saves/savefile.sav";
    std::string last;
    // last carries state between calls for the same path.
    ASSERT_TRUE(SaveFile::WriteIfChanged(path, SampleRecord(), last));
    // Another program's change to the file is not overwritten while the
    // record stays the same.
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "marker";
    }
    ASSERT_TRUE(SaveFile::WriteIfChanged(path, SampleRecord(), last));
    EXPECT_EQ(ReadAll(path), "marker");
    GameRecord changed = SampleRecord();
    changed.kills[2] += 1;
    // A single changed kill count is enough to make the next call write again.
    ASSERT_TRUE(SaveFile::WriteIfChanged(path, changed, last));
    EXPECT_EQ(ReadAll(path), SaveFile::Format(changed));
}
