// Checks off, as in a release build, whatever this build does.
#undef QUILL_ASSERTIONS
#define QUILL_ASSERTIONS 0
#include "core/Core_Assert.h"

#include <gtest/gtest.h>

namespace {

int g_calls = 0;

void Count(const char*, int, const char*, const char*)
{
    ++g_calls;
}

int Touch(int& evaluated)
{
    return ++evaluated;
}

TEST(AssertOff, ConditionIsNotEvaluatedAndTheHandlerNeverRuns)
{
    const Core::AssertHandler previous = Core::SetAssertHandler(&Count);
    int evaluated = 0;
    QUILL_ASSERT(Touch(evaluated) < 0);
    QUILL_ASSERT_MSG(Touch(evaluated) < 0, "never");
    // Named only by a check: with -Werror this compiles only when the
    // compiled-out check still counts as a use.
    const int onlyChecked = 3;
    QUILL_ASSERT(onlyChecked == 3);
    Core::SetAssertHandler(previous);
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(g_calls, 0);
}

} // namespace
