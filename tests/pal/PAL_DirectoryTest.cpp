/*
 * Tests PAL's directory listing, its directory and system-file checks, and the location of the
 * running executable, against a temporary tree created fresh for each test. ListDirectory is shown
 * to append every name, including . and .., to the vector it is given, to leave the vector
 * unchanged for a missing path, a file or null, and to accept engine paths written with
 * backslashes.
 */
#include "pal/PAL_Directory.h"
#include "pal/PAL_Executable.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh directory with two files and a sub-directory.
struct TempTree : ::testing::Test {
    // Declared before root, so the folder exists when root is initialised from its path; SetUp
    // then fills it.
    const TempFolder folder{"pal-dir"};
    const std::string root = folder.Path();
    void SetUp() override
    {
        std::ofstream(root + "/a.sav") << "x";
        std::ofstream(root + "/b_replayData") << "y";
        fs::create_directory(root + "/Sub");
    }
};

std::set<std::string> AsSet(const std::vector<Core::String>& list)
{
    std::set<std::string> s;
    for (const auto& name : list)
        s.insert(name.ToStdString());
    return s;
}

TEST_F(TempTree, ListsEveryEntryIncludingDots)
{
    std::vector<Core::String> list;
    PAL::ListDirectory(root.c_str(), list);
    // Five entries: . and .. plus the two files and Sub made in SetUp.
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(AsSet(list), (std::set<std::string>{".", "..", "a.sav", "b_replayData", "Sub"}));
}

TEST_F(TempTree, ListingAppendsAndTakesEnginePaths)
{
    std::ofstream(root + "/Sub/c") << "z";
    std::vector<Core::String> list{Core::String("kept")};
    // Engine paths use backslashes and may end in one.
    PAL::ListDirectory((root + "\\Sub\\").c_str(), list);
    // The entry already in the list stays first, followed by ., .. and c, which makes four.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Core::String("kept"));
    EXPECT_EQ(AsSet(list), (std::set<std::string>{"kept", ".", "..", "c"}));
}

TEST_F(TempTree, MissingDirectoryLeavesListAsItWas)
{
    std::vector<Core::String> list{Core::String("one"), Core::String("two")};
    PAL::ListDirectory((root + "/nothing-here").c_str(), list);
    // A path naming a file rather than a directory is treated like a missing one.
    PAL::ListDirectory((root + "/a.sav").c_str(), list);
    PAL::ListDirectory(nullptr, list);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(TempTree, DirectoryAndSystemBits)
{
    const struct {
        std::string path;
        bool directory;
    } cases[] = {
        {root, true},
        {root + "/Sub", true},
        {root + "\\Sub", true},
        {root + "/a.sav", false},
        {root + "/missing", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PAL::IsDirectory(c.path.c_str()), c.directory) << c.path;
        // None of these paths counts as a system file, the missing one included.
        EXPECT_FALSE(PAL::IsSystemFile(c.path.c_str())) << c.path;
    }
    EXPECT_FALSE(PAL::IsDirectory(nullptr));
}

TEST(Executable, NameAndDirectoryMakeTheRunningProgram)
{
    const std::string name = PAL::GetExecutableName();
    const std::string dir = PAL::GetExecutableDirectory();
    // Depends on the test binary being named pal_tests.
    EXPECT_EQ(name, "pal_tests");
    ASSERT_FALSE(dir.empty());
    // The directory has no trailing slash, so joining it with "/" and the name must give the same
    // path as /proc/self/exe.
    EXPECT_NE(dir.back(), '/');
    EXPECT_EQ(fs::path(dir + "/" + name), fs::canonical("/proc/self/exe"));
    EXPECT_TRUE(PAL::IsDirectory(dir.c_str()));
}

} // namespace
