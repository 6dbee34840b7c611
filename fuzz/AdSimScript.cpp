// The ad network stand-in's script: any bytes either read as a script or are refused with
// the place of their fault; nothing else comes out.
#include "platform/sdk/AdMediationSdk.h"
#include "utilities/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const auto script = Platform::AdSimScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        if (script.Density <= 0 || script.ShowSeconds <= 0 || script.LoadDelayMs < 0)
            std::abort();
        for (const auto& [id, unit] : script.Units)
            if (unit.Attempts.empty())
                std::abort();
    }
    catch (const Korvane::Utilities::ArgumentException&)
    {
    }
    return 0;
}
