// The messaging stand-in's script of token answers: any bytes either read as a list of answers
// or are refused with the place of their fault; nothing else comes out.
#include "platform/sdk/FirebaseMessagingStandIn.h"
#include "utilities/Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Answer = Platform::FirebaseMessagingStandIn::Answer;
    try
    {
        const auto script = Platform::FirebaseMessagingStandIn::ParseScript(
            std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& answer : script)
            if (answer.Type == Answer::Kind::Nothing && !answer.Text.empty())
                std::abort();
    }
    catch (const Korvane::Utilities::ArgumentException&)
    {
    }
    return 0;
}
