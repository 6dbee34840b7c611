/*
 * Converts one loosely typed value to a 64-bit integer, a double, a bool or a string, choosing the
 * route by the stored kind. TryGetValue picks the overload; it narrows the wide numeric results
 * itself, but for bool and string it passes the caller's variable straight in. Both integer
 * overloads share ToInteger, which sends text to ParseWhole and floating values to RoundToInteger.
 * A kind without a route gives false.
 */
#include "utilities/DictionaryExtensions.h"

#include "utilities/StringExtensions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Korvane::Utilities::DictionaryExtensions::Detail
{
    namespace
    {
        // The result is a view into the caller's characters, which must outlive it; blank text
        // gives an empty view.
        std::string_view Trim(std::string_view text)
        {
            const auto first = text.find_first_not_of(" \t\r\n");
            if (first == std::string_view::npos)
            {
                return {};
            }
            const auto last = text.find_last_not_of(" \t\r\n");
            return text.substr(first, last - first + 1);
        }

        template <typename T>
        bool ParseWhole(std::string_view text, T& out)
        {
            text = Trim(text);
            // from_chars does not accept a leading plus sign, so it is taken off first.
            if (!text.empty() && text.front() == '+')
            {
                text.remove_prefix(1);
            }
            if (text.empty())
            {
                return false;
            }
            const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
            // The whole text must be used up: "12" converts, while "12px" and "2.5" stop early and
            // fail, though out may already hold the digits read.
            return result.ec == std::errc() && result.ptr == text.data() + text.size();
        }

        // Rounds half to even and checks the target range.
        template <typename T>
        bool RoundToInteger(double value, T& out)
        {
            // Without this, NaN would pass the range test below, as both of its comparisons are
            // false, and the cast would be undefined.
            if (!std::isfinite(value))
            {
                return false;
            }
            const double rounded = std::nearbyint(value);
            // The upper limits are 2^63 and 2^64, which a double holds exactly, unlike the largest
            // integers themselves; hence High is excluded with >=.
            constexpr double Low = std::is_signed_v<T> ? -9223372036854775808.0 : 0.0;
            constexpr double High = std::is_signed_v<T> ? 9223372036854775808.0 : 18446744073709551616.0;
            // Checked after rounding: for an unsigned target -0.4 becomes zero and passes, while
            // -0.6 becomes -1 and fails.
            if (rounded < Low || rounded >= High)
            {
                return false;
            }
            out = static_cast<T>(rounded);
            return true;
        }

        template <typename T>
        bool ToInteger(const KeyValue& stored, T& out)
        {
            switch (stored.GetKind())
            {
            case KeyValue::Kind::Int:
            case KeyValue::Kind::UInt:
                if (auto v = stored.TryAs<T>())
                {
                    out = *v;
                    return true;
                }
                return false;
            case KeyValue::Kind::Double:
                return RoundToInteger(stored.As<double>(), out);
            case KeyValue::Kind::Bool:
                out = stored.As<bool>() ? 1 : 0;
                return true;
            case KeyValue::Kind::String:
                return ParseWhole(stored.AsString(), out);
            default:
                return false;
            }
        }
    }

    bool Convert(const KeyValue& stored, std::int64_t& out)
    {
        return ToInteger(stored, out);
    }

    bool Convert(const KeyValue& stored, std::uint64_t& out)
    {
        return ToInteger(stored, out);
    }

    bool Convert(const KeyValue& stored, double& out)
    {
        switch (stored.GetKind())
        {
        case KeyValue::Kind::Int:
        case KeyValue::Kind::UInt:
        case KeyValue::Kind::Double:
            out = stored.As<double>();
            return true;
        case KeyValue::Kind::Bool:
            out = stored.As<bool>() ? 1.0 : 0.0;
            return true;
        case KeyValue::Kind::String:
        {
            const std::string_view text = Trim(stored.AsString());
            if (text.empty())
            {
                return false;
            }
            // Exponents are accepted, so "1e3" gives 1000; characters left over after the number
            // make it fail.
            const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
            return result.ec == std::errc() && result.ptr == text.data() + text.size();
        }
        default:
            return false;
        }
    }

    bool Convert(const KeyValue& stored, bool& out)
    {
        switch (stored.GetKind())
        {
        case KeyValue::Kind::Bool:
            out = stored.As<bool>();
            return true;
        case KeyValue::Kind::Int:
        case KeyValue::Kind::UInt:
        case KeyValue::Kind::Double:
            out = stored.As<double>() != 0.0;
            return true;
        case KeyValue::Kind::String:
        {
            const std::string_view text = Trim(stored.AsString());
            // Only the two words count, in any letter case, so the text "1" fails although the
            // number 1 converts to true.
            const bool isTrue = StringExtensions::EqualsIgnoreCase(text, "true");
            if (isTrue || StringExtensions::EqualsIgnoreCase(text, "false"))
            {
                out = isTrue;
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

    bool Convert(const KeyValue& stored, std::string& out)
    {
        switch (stored.GetKind())
        {
        case KeyValue::Kind::String:
            out = stored.AsString();
            return true;
        case KeyValue::Kind::Bool:
            // The bool overload ignores case, so this text converts back.
            out = stored.As<bool>() ? "True" : "False";
            return true;
        case KeyValue::Kind::Int:
            out = std::to_string(stored.As<std::int64_t>());
            return true;
        // Kept apart from Int, since values from 2^63 upwards do not fit std::int64_t.
        case KeyValue::Kind::UInt:
            out = std::to_string(stored.As<std::uint64_t>());
            return true;
        case KeyValue::Kind::Double:
        {
            char buffer[64];
            const double v = stored.As<double>();
            // Writes the shortest text that reads back as the same double, which needs far fewer
            // than 64 characters. No terminating null is written, so the end pointer sets the
            // length.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            out.assign(buffer, result.ptr);
            return true;
        }
        default:
            return false;
        }
    }
}
