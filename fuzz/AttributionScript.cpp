// The attribution SDK stand-in's script: any bytes either read as a script or are refused with
// the place of their fault; nothing else comes out.
#include "platform/sdk/AttributionSdk.h"
#include "utilities/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const auto script =
            Platform::Attribution::Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
        if (script.DelayMs < 0)
            std::abort();
    }
    catch (const Korvane::Utilities::ArgumentException&)
    {
    }
    return 0;
}
