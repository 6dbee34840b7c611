#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace AppTest
{
    struct Outcome
    {
        int ExitCode;
        std::string Output;
    };

    // Runs a shell command line; its exit code and everything it printed on stdout and stderr.
    inline Outcome RunProgram(const std::string& command)
    {
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        Outcome run{-1, {}};
        if (!pipe)
        {
            return run;
        }
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
        {
            run.Output += buffer;
        }
        const int status = pclose(pipe);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
}
