/*
 * Joins the arguments after the program name with single spaces and runs the application; a
 * standard exception prints a message and returns 1.
 */
#include "app/App_RunApplication.h"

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
    try {
        return Engine::RunApplication(commandLine.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "KELMIR: %s\n", error.what());
        return 1;
    }
}
