#pragma once

#include "bench/playthrough/KELMIR_BossWatch.h"
#include "bench/playthrough/KELMIR_BotSight.h"
#include "bench/playthrough/KELMIR_BotUlDra.h"
#include "bench/playthrough/KELMIR_BotUlDraTroll.h"

class DozeroClass;

namespace GameFlowTest {

// Programmed Ul-Dra as player 2, having looked at one frame as it is.
struct UlDraTrollBots {
    explicit UlDraTrollBots(const DozeroClass& me)
    {
        sight.NextFrame();
        sight.Look(me);
        watch.Watch(me, sight);
        ulDra.Look(me);
    }

    BotSight sight{2};
    BossWatch watch;
    BotUlDra ulDra{sight, watch};
    BotUlDraTroll troll{sight, watch, ulDra};
};

} // namespace GameFlowTest
