// The remote configuration server's file and its values: any bytes parse without an error
// escaping, and every value read as a switch is true, false or refused.
#include "platform/sdk/FirebaseRemoteConfigStandIn.h"
#include "utilities/Exceptions.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Platform::FirebaseRemoteConfigStandIn;
    const auto values =
        FirebaseRemoteConfigStandIn::ParseServerValues(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!values)
        return 0;
    for (const auto& [key, text] : *values)
    {
        try
        {
            (void)FirebaseRemoteConfigStandIn::ConfigValue{text}.BooleanValue();
        }
        catch (const Korvane::Utilities::ArgumentException&)
        {
        }
    }
    return 0;
}
