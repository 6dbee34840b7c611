// A term table: any bytes give a table of texts or nothing, without an error escaping.
#include "platform/localisation/LocalizationManager.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto table =
        Platform::LocalizationManager::ParseTable(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)table;
    return 0;
}
