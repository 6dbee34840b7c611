// A secret setting: any text parses or is refused, and a secret read is written and read
// back the same.
#include "services/ConfigService.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Korvane::Orlath::ConfigService;
    const auto secret = ConfigService::ParseSecret(std::string(reinterpret_cast<const char*>(data), size));
    if (!secret)
        return 0;
    const std::string written = std::to_string(secret->SecretId) + "," + std::to_string(secret->Info1) + "," +
                                std::to_string(secret->Info2) + "," + std::to_string(secret->Info3) + "," +
                                std::to_string(secret->Info4);
    const auto again = ConfigService::ParseSecret(written);
    if (!again || !(*again == *secret))
        std::abort();
    return 0;
}
