/*
 * Checks that a save folder maps plain names to files under a Saves subfolder, refuses any name
 * that could leave it, replaces a file only when the whole write succeeds, and splits its entries
 * into saved games and replays. The fixture gives each test a fresh temporary directory, and tests
 * that need the folder create Saves with MakeSaves, since SaveFolder never makes it. Native and
 * Contents reach the same files through POSIX calls with '/' separators, so the checks do not read
 * through the code under test. Entries and Sorted sort what the folder lists, so directory order
 * never matters.
 */
#include "framework/Quillworks_SaveFolder.h"

#include "core/Core_DiskFile.h"
#include "core/Core_File.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

class SaveFolderTest : public ::testing::Test {
protected:
    void MakeSaves() { ASSERT_EQ(mkdir((m_directory + "/Saves").c_str(), 0755), 0); }
    std::string Native(const std::string& name) const { return m_directory + "/Saves/" + name; }
    std::string Contents(const std::string& name) const
    {
        std::ifstream in(Native(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Entries() const
    {
        std::vector<Core::String> names;
        Quillworks::SaveFolder(m_directory.c_str()).List(names);
        std::vector<std::string> out(names.begin(), names.end());
        std::sort(out.begin(), out.end());
        return out;
    }

    // m_folder is declared before m_directory, so it is built first and its Path() is ready when
    // m_directory is initialised from it.
    const TempFolder m_folder{"quill_saves"};
    const std::string m_directory = m_folder.Path();
};

std::function<void(Core::File*)> Writes(const char* text)
{
    // The lambda keeps only the pointer, so the text must outlive the write; the length leaves out
    // the terminator, so "first" writes 5 bytes.
    return [text](Core::File* file) { file->Write(text, std::string(text).size()); };
}

std::vector<std::string> Sorted(const std::vector<Core::String>& names)
{
    std::vector<std::string> out(names.begin(), names.end());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(SaveFolderNames, OnlyPlainNamesStayInside)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"slot1", true},         {"my save.sav", true}, {"..hidden", true}, {"", false},
        {".", false},            {"..", false},         {"..\\exe", false}, {"a/b", false},
        {"\\abs", false},        {"sub\\x", false},
    };
    Quillworks::SaveFolder folder("\\game");
    for (const auto& c : cases) {
        // An empty PathOf result marks a refused name: "..hidden" passes, while exact "." and
        // "..", the empty name and names holding either separator are refused.
        EXPECT_EQ(folder.PathOf(c.name).empty(), !c.plain) << c.name;
    }
    EXPECT_EQ(folder.PathOf("slot1"), "\\game\\Saves\\slot1");
    EXPECT_EQ(folder.GetPath(), "\\game\\Saves");
}

TEST_F(SaveFolderTest, MissingFolderIsNeverCreated)
{
    Quillworks::SaveFolder folder(m_directory.c_str());
    EXPECT_FALSE(folder.Write("slot", Writes("abc")));
    struct stat info;
    // stat fails when the path does not exist, so a nonzero result shows the failed write made no
    // Saves directory.
    EXPECT_NE(stat((m_directory + "/Saves").c_str(), &info), 0);
    EXPECT_TRUE(folder.GetSavedGames().empty());
}

// A save replaces the file whole or not at all: a writer that fails, a name
// outside the folder or a target the disk cannot replace leave the old file
// as it was and no temporary file behind.
TEST_F(SaveFolderTest, FailedWritesKeepThePreviousFile)
{
    MakeSaves();
    Quillworks::SaveFolder folder(m_directory.c_str());
    ASSERT_TRUE(folder.Write("slot", Writes("first")));
    EXPECT_EQ(Contents("slot"), "first");
    ASSERT_TRUE(folder.Write("slot", Writes("second")));
    EXPECT_EQ(Contents("slot"), "second");

    EXPECT_FALSE(folder.Write("slot", [](Core::File* file) {
        file->Write("partial", 7);
        file->MarkFailed();
    }));
    EXPECT_EQ(Contents("slot"), "second");

    EXPECT_FALSE(folder.Write("..", Writes("escape")));
    EXPECT_FALSE(folder.Write("..\\slot", Writes("escape")));
    EXPECT_FALSE(folder.Write("../slot", Writes("escape")));

    // A directory named taken sits where the file would go, so the final replace cannot succeed.
    ASSERT_EQ(mkdir(Native("taken").c_str(), 0755), 0);
    EXPECT_FALSE(folder.Write("taken", Writes("x")));

    // Only slot is listed: the directory taken is skipped, and no temporary file of the failed
    // writes remains.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"slot"}));
    Core::DiskFile back(folder.PathOf("slot"), Core::DiskFile::Reading);
    // 6 is the length of "second", read back through the engine's own reader at the path PathOf
    // gives.
    EXPECT_EQ(back.GetRemaining(), 6u);
}

// A write killed midway leaves a temporary file; the folder's next use
// removes it, so it neither lists as a saved game nor piles up.
TEST_F(SaveFolderTest, TemporaryFilesOfKilledWritesGoAtTheNextUse)
{
    MakeSaves();
    Quillworks::SaveFolder folder(m_directory.c_str());
    std::ofstream(Native(".saving.killed")) << std::string(4096, 'k');
    EXPECT_EQ(Sorted(folder.GetSavedGames()), (std::vector<std::string>{}));
    // The leftover is written again before Write, so that call must clear it too.
    std::ofstream(Native(".saving.killed")) << "k";
    ASSERT_TRUE(folder.Write("slot", Writes("x")));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"slot"}));
}

TEST_F(SaveFolderTest, ListingsSplitSavesFromReplays)
{
    MakeSaves();
    for (const char* name : {"a", "b_gameSaved", "c_replayData", "D_REPLAYDATA", "gameSaved_OnReplayStart",
                             "e_replaydata_not"}) {
        std::ofstream(Native(name)) << "x";
    }
    ASSERT_EQ(mkdir(Native("sub").c_str(), 0755), 0);
    Quillworks::SaveFolder folder(m_directory.c_str());
    EXPECT_EQ(Sorted(folder.GetSavedGames()),
              (std::vector<std::string>{"a", "e_replaydata_not", "gameSaved_OnReplayStart"}));
    // Replay names come back without their suffix, matched in any case, as "D_REPLAYDATA" gives
    // "D"; "e_replaydata_not" stays a save, b_gameSaved is in neither list and the directory sub
    // is in none.
    EXPECT_EQ(Sorted(folder.GetReplayFiles()), (std::vector<std::string>{"D", "c"}));
}
