/*
 * Turns JSON text into a value without throwing on malformed input, and gives the checked
 * conversions one common way to report a refusal as an exception.
 */
#include "services/JsonRead.h"

namespace Korvane::Utilities::JsonRead
{
    std::optional<Json> Parse(std::string_view text)
    {
        Json value = Json::parse(text.begin(), text.end(), nullptr, false);
        // With exceptions switched off in the call above, the parser marks malformed text by
        // returning a discarded value.
        if (value.is_discarded())
            return std::nullopt;
        return value;
    }

    std::optional<OrderedJson> ParseOrdered(std::string_view text)
    {
        OrderedJson value = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded())
            return std::nullopt;
        return value;
    }

    void Fail(std::string_view where, std::string_view message)
    {
        throw SerializationException("'" + std::string(where) + "': " + std::string(message));
    }
}
