// The campaign stand-in's script: any bytes make a stand-in or are refused with an
// ArgumentException naming the fault; nothing else escapes.
#include "platform/log/Log.h"
#include "platform/sdk/QuorvexNativeStandIn.h"
#include "utilities/Exceptions.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    try
    {
        Platform::QuorvexNativeStandIn standIn(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const Korvane::Utilities::ArgumentException&)
    {
    }
    return 0;
}
