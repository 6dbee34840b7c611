// Campaign payloads from the SDK's native side: reading never fails, and what the writer
// makes of a read value reads back to the same text.
#include "monetisation/QuorvexJson.h"
#include "monetisation/QuorvexPayloads.h"
#include "platform/log/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const Quorvex::Object first = Quorvex::Json::Deserialize(text);
    const std::string written = Quorvex::Json::Serialize(first);
    const Quorvex::Object second = Quorvex::Json::Deserialize(written);
    if (Quorvex::Json::Serialize(second) != written)
        std::abort();
    if (!first.IsNull() && second.IsNull() && written != "null")
        std::abort();

    Quorvex::QuorvexPayloads::ReadProducts(text);
    Quorvex::QuorvexPayloads::ReadAttributes(text);
    Quorvex::QuorvexPayloads::ReadTexts(text);
    Quorvex::QuorvexPayloads::ReadContentList(text);
    return 0;
}
