// The machine's settings file: any bytes give a set of texts without an error escaping.
#include "platform/log/Log.h"
#include "platform/sdk/LocalSettings.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const auto values =
        Platform::LocalSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    (void)values;
    return 0;
}
