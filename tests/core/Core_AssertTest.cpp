// Checks on, whatever the build: the hook and the default handler.
#undef QUILL_ASSERTIONS
// The redefinition must come before the header is included, or the header would pick up the
// build's own setting.
#define QUILL_ASSERTIONS 1
#include "core/Core_Assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Failure {
    std::string file;
    int line;
    std::string condition;
    std::string message;
};

std::vector<Failure> g_failures;

void Record(const char* file, int line, const char* condition, const char* message)
{
    g_failures.push_back({file, line, condition, message ? message : "<none>"});
}

class AssertHook : public ::testing::Test {
protected:
    // Each test starts with an empty failure list and the recording handler installed. TearDown
    // reinstalls the replaced handler so later tests see the default again.
    void SetUp() override
    {
        g_failures.clear();
        previous = Core::SetAssertHandler(&Record);
    }
    void TearDown() override { Core::SetAssertHandler(previous); }

    Core::AssertHandler previous = nullptr;
};

TEST_F(AssertHook, FailedCheckReportsWhereAndWhatToTheHandler)
{
    int evaluated = 0;
    // This passes and leaves evaluated at 1. The later expectation of 1 shows that each condition
    // is evaluated exactly once.
    QUILL_ASSERT(++evaluated == 1);
    // The line number is captured on the same line as the check, so it matches the line the
    // handler receives.
    QUILL_ASSERT(evaluated == 2); const int line = __LINE__;
    QUILL_ASSERT_MSG(evaluated < 0, "negative count"); const int messageLine = __LINE__;

    EXPECT_EQ(evaluated, 1);
    ASSERT_EQ(g_failures.size(), 2u);
    EXPECT_NE(g_failures[0].file.find("Core_AssertTest.cpp"), std::string::npos);
    EXPECT_EQ(g_failures[0].line, line);
    EXPECT_EQ(g_failures[0].condition, "evaluated == 2");
    EXPECT_EQ(g_failures[0].message, "<none>");
    EXPECT_EQ(g_failures[1].line, messageLine);
    EXPECT_EQ(g_failures[1].condition, "evaluated < 0");
    EXPECT_EQ(g_failures[1].message, "negative count");
}

TEST_F(AssertHook, SettingAHandlerReturnsTheOneReplacedAndNullRestoresTheDefault)
{
    // The handler replaced in SetUp is the default, so no test left another one installed.
    EXPECT_EQ(previous, &Core::DefaultAssertHandler);
    // Passing null returns the recording handler and restores the default, which the next call
    // then returns.
    EXPECT_EQ(Core::SetAssertHandler(nullptr), &Record);
    EXPECT_EQ(Core::SetAssertHandler(&Record), &Core::DefaultAssertHandler);
}

TEST(AssertDeathTest, DefaultHandlerPrintsFileLineAndConditionThenAborts)
{
    // In the threadsafe style, the death test re-runs the test binary in a child process, where
    // the default handler may abort.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The patterns are regular expressions, so the dot, plus and parentheses are escaped.
    EXPECT_DEATH(QUILL_ASSERT(1 + 1 == 3), "Core_AssertTest\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3");
    EXPECT_DEATH(QUILL_ASSERT_MSG(false, "pool block"), "assertion failed: false \\(pool block\\)");
}

} // namespace
