/*
 * Joins the program's arguments into one space-separated command line, applies the game switches
 * and installs the Lua script host, then runs the KELMIR game through the engine. Afterwards it
 * removes the script host and returns the game's result, which stays 1 when a std::exception is
 * caught.
 */
#include "app/App_RunApplication.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/KELMIR_Switches.h"
#include "script/Lua_LuaScriptHost.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    PassOnKelmirSwitches();
    // Objects can carry scripts; the script engine starts with the first one.
    Lua::LuaScriptHost::Install();
    int result = 1;
    try {
        result = Engine::RunApplication(commandLine.c_str(), "KELMIR", &CreateKelmirGame);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "KELMIR: %s\n", error.what());
    }
    Lua::LuaScriptHost::Remove();
    return result;
}
