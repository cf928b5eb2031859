/*
 * Copies each KELMIR_ switch that is set into the QUILL_ setting of the same name; setenv's zero
 * overwrite flag keeps a QUILL_ value that is already set.
 */
#include "game/KELMIR_Switches.h"

#include <cstdlib>
#include <string>

void PassOnKelmirSwitches()
{
    for (const char* name : {"HEADLESS", "EXIT_AFTER_FRAMES", "REPORT_FIRST_PRESENT"}) {
        const char* value = std::getenv((std::string("KELMIR_") + name).c_str());
        if (value)
            setenv((std::string("QUILL_") + name).c_str(), value, 0);
    }
}
