// numbers-sim's actions: any text parses or is refused, and the actions read are written and
// read back the same.
#include "app/sim/SimPlayer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Korvane::Puzzles::Numbers::Sim;
    const auto parsed = ParseActions(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error.empty())
        return 0;
    std::string written;
    for (const auto& action : parsed.actions)
        written += (written.empty() ? "" : "; ") + action.ToString();
    const auto again = ParseActions(written);
    if (!again.error.empty() || again.actions.size() != parsed.actions.size())
        std::abort();
    std::string rewritten;
    for (const auto& action : again.actions)
        rewritten += (rewritten.empty() ? "" : "; ") + action.ToString();
    if (rewritten != written)
        std::abort();
    return 0;
}
