#pragma once

#include <string>
#include <vector>

namespace Korvane::Orlath::Analytics::Events
{
    // The event name of every event class of the game, in class-name order (what the
    // configuration editor lists for the ignore sets).
    std::vector<std::string> AllEventNames();
}
