/*
 * Tells the second laser boss from the first by its object's name.
 */
#include "bench/playthrough/KELMIR_BotSeen.h"

#include "framework/Quillworks_GameObject.h"

#include <cstring>

bool IsSecondBoss(const BotSeen& e)
{
    return e.kind == BotKinds::LaserBoss && std::strcmp(e.object->GetName().c_str(), "boss2") == 0;
}
