// The build information asset: any bytes give a record, read or the fallback, without an
// error escaping; a record read is valid.
#include "platform/log/Log.h"
#include "services/BuildInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto record = Selvin::Core::BuildInfo::Read(text, "0.1.0");
    if (!record.IsValid && record.Version != "0.1.0")
        std::abort();
    return 0;
}
