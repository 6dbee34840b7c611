/*
 * Converts key-value records to JSON values and back by walking the tree recursively, one switch
 * case for each kind of value. Read starts the walk at depth 0 and refuses deep nesting, while
 * Write follows the record as deep as it goes. Both directions keep signed and unsigned integers
 * apart and visit object members in order.
 */
#include "services/KeyValueJson.h"

#include "utilities/Exceptions.h"

#include <cmath>

namespace Korvane::Orlath::Profile::Serialization
{
    using Korvane::Utilities::KeyValue;
    using Korvane::Utilities::KeyValueRecord;
    using Json = nlohmann::ordered_json;

    namespace
    {
        KeyValue ReadAt(const Json& value, int depth)
        {
            // Checked before descending, which bounds the recursion on outside data. The outermost
            // value has depth 0, so a value inside 32 nested arrays is still read and one inside
            // 33 is refused.
            if (depth > KeyValueJson::MaxDepth)
                throw Korvane::Utilities::SerializationException("The record is nested too deeply");
            switch (value.type())
            {
            case Json::value_t::null:
                return KeyValue();
            case Json::value_t::boolean:
                return KeyValue(value.get<bool>());
            case Json::value_t::number_integer:
                return KeyValue(value.get<std::int64_t>());
            // The parser stores non-negative integers as unsigned, so an Int of 5 comes back as a
            // UInt after a trip through text; -5 stays an Int.
            case Json::value_t::number_unsigned:
                return KeyValue(value.get<std::uint64_t>());
            case Json::value_t::number_float:
                return KeyValue(value.get<double>());
            case Json::value_t::string:
                return KeyValue(value.get<std::string>());
            case Json::value_t::array:
            {
                KeyValue::ArrayType items;
                items.reserve(value.size());
                for (const auto& item : value)
                    items.push_back(ReadAt(item, depth + 1));
                return KeyValue(std::move(items));
            }
            case Json::value_t::object:
            {
                KeyValueRecord record;
                for (auto it = value.begin(); it != value.end(); ++it)
                    record.Add(it.key(), ReadAt(it.value(), depth + 1));
                return KeyValue(std::move(record));
            }
            // Binary and discarded values end here; parsing valid JSON text yields neither.
            default:
                throw Korvane::Utilities::SerializationException("A value of no known kind");
            }
        }
    }

    Json KeyValueJson::Write(const KeyValue& value)
    {
        switch (value.GetKind())
        {
        case KeyValue::Kind::Null:
            return nullptr;
        case KeyValue::Kind::Bool:
            return value.As<bool>();
        case KeyValue::Kind::Int:
            return value.As<std::int64_t>();
        case KeyValue::Kind::UInt:
            return value.As<std::uint64_t>();
        case KeyValue::Kind::Double:
        {
            // JSON has no notation for NaN or infinity. The null written instead reads back as
            // Null, not as a Double.
            const double number = value.As<double>();
            return std::isfinite(number) ? Json(number) : Json(nullptr);
        }
        case KeyValue::Kind::String:
            return value.AsString();
        case KeyValue::Kind::Array:
        {
            // Starting from an explicit array keeps an empty one as [] instead of null; the object
            // below does the same for {}.
            Json items = Json::array();
            for (const auto& item : value.AsArray())
                items.push_back(Write(item));
            return items;
        }
        case KeyValue::Kind::Record:
        {
            Json object = Json::object();
            const auto& record = value.AsRecord();
            for (std::size_t i = 0; i < record.Count(); ++i)
                object[record.KeyAt(i)] = Write(record.ValueAt(i));
            return object;
        }
        }
        return nullptr;
    }

    KeyValue KeyValueJson::Read(const Json& value)
    {
        return ReadAt(value, 0);
    }
}
