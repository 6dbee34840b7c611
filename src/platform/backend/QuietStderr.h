#pragma once

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace Platform
{
    // While it lives, stderr goes nowhere: for the system libraries that SDL starts (sound,
    // display servers), which write their own lines about what they do not find.
    class QuietStderr
    {
    public:
        QuietStderr()
        {
            std::fflush(stderr);
            _saved = dup(STDERR_FILENO);
            const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (_saved >= 0 && null >= 0)
            {
                dup2(null, STDERR_FILENO);
            }
            if (null >= 0)
            {
                close(null);
            }
        }
        ~QuietStderr()
        {
            if (_saved >= 0)
            {
                std::fflush(stderr);
                dup2(_saved, STDERR_FILENO);
                close(_saved);
            }
        }
        QuietStderr(const QuietStderr&) = delete;
        QuietStderr& operator=(const QuietStderr&) = delete;

    private:
        int _saved = -1;
    };
}
