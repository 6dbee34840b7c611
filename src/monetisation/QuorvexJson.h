#pragma once

#include "monetisation/QuorvexObject.h"

#include <optional>
#include <string>

namespace Quorvex
{
    // The simple JSON reader and writer of the campaign SDK's payloads.
    class Json
    {
    public:
        // Deeper nesting than this reads as null, so hostile text cannot exhaust the stack.
        static constexpr int MaxDepth = 256;

        // Objects read as dictionaries, arrays as lists, then strings, booleans and null. A
        // number written without a decimal point reads as a 64-bit integer, or 0 when it does not
        // parse as one (an exponent included: "1e3" reads as 0); with a decimal point it reads
        // as a double (0 when it does not parse). Null text, and text that is not JSON, read
        // as null.
        static Object Deserialize(const std::optional<std::string>& text);

        // Compact JSON. A double is always written with a decimal point, so it reads back as a
        // double; one that is not finite is written as null.
        static std::string Serialize(const Object& value);
    };
}
