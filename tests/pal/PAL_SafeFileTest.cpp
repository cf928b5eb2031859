#include "pal/PAL_SafeFile.h"

#include "FileSizeLimit.h"
#include "FolderEntries.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class SafeFile : public ::testing::Test {
protected:
    void Put(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    std::string Contents(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Entries() const { return FolderEntries(dir); }

    const TempFolder folder{"quill_safefile"};
    const std::string dir = folder.Path();
};

} // namespace

TEST_F(SafeFile, ReplacingLeavesOnlyTheNewFile)
{
    const std::string path = dir + "/slot";
    Put("slot", "old");
    std::string error;
    ASSERT_TRUE(PAL::ReplaceFile(path, "new text", 8, &error)) << error;
    EXPECT_EQ(Contents(path), "new text");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"slot"}));
}

// Each failure keeps what stood at the path, leaves no temporary file and
// says which file and why.
TEST_F(SafeFile, AFailedReplaceKeepsTheOldFileAndSaysWhy)
{
    Put("slot", "old save");
    Put("plainfile", "x");
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
    const struct {
        const char* what;
        std::string path;
        rlim_t sizeLimit; // 0: none
        const char* reason;
    } cases[] = {
        {"a file where the folder should be", dir + "/plainfile/slot", 0, "Not a directory"},
        {"a folder at the path", dir + "/folder", 0, "Is a directory"},
        {"a disk that takes a few bytes only", dir + "/slot", 4, "too large"},
    };
    const std::string text(200, 'n');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        bool replaced;
        if (c.sizeLimit) {
            FileSizeLimit limit(c.sizeLimit);
            replaced = PAL::ReplaceFile(c.path, text.data(), text.size(), &error);
        } else {
            replaced = PAL::ReplaceFile(c.path, text.data(), text.size(), &error);
        }
        EXPECT_FALSE(replaced);
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Contents(dir + "/slot"), "old save");
        EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "plainfile", "slot"}));
    }
}

// Temporary files of writers that died are removed when the folder is next
// written; one a live writer holds, and other files, stay.
TEST_F(SafeFile, StaleTemporaryFilesGoWhenTheFolderIsNextUsed)
{
    Put(".saving.dead01", std::string(1000, 'x'));
    Put(".saving.dead02", "");
    Put(".saving.live01", "y");
    Put("saving.not", "z");
    const int live = open((dir + "/.saving.live01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    ASSERT_TRUE(PAL::ReplaceFile(dir + "/slot", "s", 1));
    EXPECT_EQ(Entries(), (std::vector<std::string>{".saving.live01", "saving.not", "slot"}));

    close(live);
    PAL::RemoveStaleTemporaries(dir);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"saving.not", "slot"}));
}

// A FIFO (which would block the open until a writer came), a folder and a
// file longer than allowed are refused at once; regular files are read.
TEST_F(SafeFile, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0755), 0);
    Put("long", std::string(100, 'l'));
    Put("short", "hello");
    const struct {
        const char* name;
        bool read;
    } cases[] = {{"fifo", false}, {"folder", false}, {"long", false}, {"missing", false}, {"short", true}};
    for (const auto& c : cases) {
        std::string contents = "untouched", error;
        EXPECT_EQ(PAL::ReadRegularFile(dir + "/" + c.name, 50, contents, &error), c.read) << c.name;
        EXPECT_EQ(contents, c.read ? "hello" : "untouched") << c.name;
        EXPECT_EQ(error.empty(), c.read) << c.name << ": " << error;
    }
}

// Two writers of one folder: each sweeps the folder before it writes. A
// sweep (and a whole write of another file) that runs right after the
// other writer made its file must leave that file to it.
TEST_F(SafeFile, AnotherWritersSweepLeavesAFileJustMade)
{
    int sweeps = 0;
    PAL::SetTemporaryCreatedHook([this, &sweeps] {
        if (sweeps++ > 0)
            return;
        PAL::RemoveStaleTemporaries(dir);
        EXPECT_TRUE(PAL::ReplaceFile(dir + "/other", "second writer", 13));
    });
    std::string error;
    const bool replaced = PAL::ReplaceFile(dir + "/slot", "first writer", 12, &error);
    PAL::SetTemporaryCreatedHook(nullptr);
    EXPECT_TRUE(replaced) << error;
    EXPECT_EQ(Contents(dir + "/slot"), "first writer");
    EXPECT_EQ(Contents(dir + "/other"), "second writer");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other", "slot"}));
}
