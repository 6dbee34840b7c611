#pragma once

#include "utilities/KeyValue.h"

#include <nlohmann/json.hpp>

namespace Korvane::Orlath::Profile::Serialization
{
    // Key-value records (grids, cells, states) as JSON and back. Keys keep their order.
    class KeyValueJson
    {
    public:
        // Deeper nesting than this is refused: records of the game are a few levels deep.
        static constexpr int MaxDepth = 32;

        // A double that is not finite is written as null.
        static nlohmann::ordered_json Write(const Korvane::Utilities::KeyValue& value);
        // SerializationException for nesting deeper than MaxDepth.
        static Korvane::Utilities::KeyValue Read(const nlohmann::ordered_json& value);
    };
}
