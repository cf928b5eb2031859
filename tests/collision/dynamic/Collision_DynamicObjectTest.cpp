#include <gtest/gtest.h>

#include "DynamicTestSupport.h"

using namespace Collision2D;
using namespace DynamicTest;

TEST(DynamicObjectTest, Builds)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 3, 0);
    EXPECT_EQ(o->interpolationSteps, 3);
}
