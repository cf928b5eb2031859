/*
 * Tests PAL's message box helpers and its error reporting. Two pure functions map a button set to
 * its buttons and a pressed button to a result. With QUILL_HEADLESS set, ShowMessageBox prints its
 * title and text to stderr and returns without waiting for input. The error tests check the
 * formatted text, and check that ReportWin32Error ends the process with the errno value when told
 * the call failed.
 */
#include "pal/PAL_Error.h"
#include "pal/PAL_MessageBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Message boxes must never wait for a user in tests.
struct Headless : ::testing::Test {
    // The last argument overwrites any existing value. Because the variable is set in the fixture,
    // the death tests' child processes set it too.
    void SetUp() override { setenv("QUILL_HEADLESS", "1", 1); }
};

TEST(MessageBoxButtons, SetsAndTheirButtons)
{
    const struct {
        int set;
        std::vector<int> buttons;
    } cases[] = {
        {34, {32, 2}},
        {66, {64, 2}},
        {72, {0, 64, 8}},
        {272, {256, 16}},
        {274, {256, 16, 2}},
        {134, {2, 128, 4}},
        {32, {32}},
        {0, {32}},
        {-7, {32}},
    };
    // For each listed set the buttons add up to the set's value, for example 274 = 256 + 16 + 2
    // and 72 = 0 + 64 + 8. Sets 32, 0 and -7 all give the single button 32.
    for (const auto& c : cases)
        EXPECT_EQ(PAL::GetMessageBoxButtons(c.set), c.buttons) << c.set;
}

TEST(MessageBoxButtons, PressedButtonBecomesItsCode)
{
    const struct {
        int set;
        int pressed;
        int result;
    } cases[] = {
        {272, 256, 256},  // Yes
        {272, 16, 16},    // No
        {72, 0, 0},       // Abort is code 0
        {134, 128, 128},
        {274, -1, 2},     // closed: Cancel
        {34, -1, 2},
        {272, -1, 32},    // closed without Cancel: OK
        {272, 64, 32},    // a button the set does not have
        {32, 32, 32},
    };
    // A press of -1, meaning the box was closed, gives 2 when the set has it and 32 otherwise. A
    // button missing from the set also gives 32.
    for (const auto& c : cases)
        EXPECT_EQ(PAL::GetMessageBoxResult(c.set, c.pressed), c.result) << c.set << " / " << c.pressed;
}

TEST_F(Headless, ReturnsTheDefaultButtonAndPrintsTheText)
{
    EXPECT_TRUE(PAL::IsHeadless());
    const struct {
        int set;
        int expected;
    } cases[] = {{32, 32}, {34, 32}, {66, 64}, {72, 0}, {272, 256}, {274, 256}, {134, 2}, {5, 32}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        int result = PAL::ShowMessageBox("Script Error", "bad chunk", 3, c.set);
        std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.expected) << c.set;
        EXPECT_NE(printed.find("Script Error"), std::string::npos);
        EXPECT_NE(printed.find("bad chunk"), std::string::npos);
    }
    testing::internal::CaptureStderr();
    // Null title and text are accepted; the captured output is read and thrown away only to end
    // the capture.
    EXPECT_EQ(PAL::ShowMessageBox(nullptr, nullptr, 0, 34), 32);
    testing::internal::GetCapturedStderr();
}

TEST(ErrorText, Format)
{
    // Arguments are the function name, error number, error text, enclosing function, file and
    // line, in that order, and each appears in the text as shown.
    EXPECT_EQ(PAL::FormatWin32Error("SDL_CreateWindow", 12, "Out of memory", "PAL::Window::Window",
                                    "PAL_Window.cpp", 41),
              "The \"SDL_CreateWindow\" function failed with error 12: Out of memory\n"
              "Enclosing Function: PAL::Window::Window\nFile: PAL_Window.cpp\nLine: 41");
    // Names longer than any fixed buffer come through whole.
    const std::string longName(2000, 'f');
    // A 2000-character enclosing function name must appear whole, directly followed by the File
    // line.
    const std::string text = PAL::FormatWin32Error("x", 1, "y", longName.c_str(), "z", 1);
    EXPECT_NE(text.find(longName + "\nFile: z"), std::string::npos);
}

TEST_F(Headless, SuccessfulCallIsNotReported)
{
    PAL::SetWin32ErrorContext("open", "Test", "file.cpp", 10);
    // errno is set, yet a false argument reports nothing and the process keeps running; SUCCEED
    // only marks the test as reaching this point.
    errno = EACCES;
    PAL::ReportWin32Error(false);
    SUCCEED();
}

using HeadlessDeathTest = Headless;

TEST_F(HeadlessDeathTest, FailedCallEndsTheProcessWithItsCode)
{
    // The threadsafe style re-runs the test binary in the child, so the child goes through SetUp
    // and is headless as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PAL::SetWin32ErrorContext("open", "Saves::Open", "Saves.cpp", 10);
            errno = ENOENT;
            PAL::ReportWin32Error(true);
        },
        ::testing::ExitedWithCode(ENOENT),
        "Error: The \"open\" function failed with error 2: .*\nEnclosing Function: "
        "Saves::Open\nFile: Saves.cpp\nLine: 11");
}

TEST_F(HeadlessDeathTest, FailureWithoutLastErrorIsStillFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // errno is not set in this block; the expected text reports error 0 with "Unknown error", and
    // the exit code is 1.
    EXPECT_EXIT(
        {
            PAL::SetWin32ErrorContext("SDL_GL_SetSwapInterval", "Renderer::SetVSync", "R.cpp", 5);
            PAL::ReportWin32Error(true);
        },
        ::testing::ExitedWithCode(1), "failed with error 0: Unknown error");
}

} // namespace
