/*
 * The Next overloads only word their log entry; Draw records it first and then takes the value
 * from the front of the script. Scripted values are returned as they are, without being fitted to
 * the bounds, so a script must hold values valid for its caller.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

// A generator that answers from a script and logs every draw, to count and steer draws.
class ScriptedRandom
{
public:
    explicit ScriptedRandom(std::vector<std::int32_t> script = {}) : _script(script.begin(), script.end()) {}

    std::int32_t Next() { return Draw("Next()"); }
    std::int32_t Next(std::int32_t n) { return Draw("Next(" + std::to_string(n) + ")"); }
    std::int32_t Next(std::int32_t a, std::int32_t b)
    {
        return Draw("Next(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }

    const std::vector<std::string>& Calls() const { return _calls; }

private:
    std::int32_t Draw(std::string call)
    {
        _calls.push_back(std::move(call));
        // A used-up script keeps answering 0, and such draws are still logged.
        if (_script.empty())
        {
            return 0;
        }
        const std::int32_t value = _script.front();
        _script.pop_front();
        return value;
    }

    std::deque<std::int32_t> _script;
    std::vector<std::string> _calls;
};
