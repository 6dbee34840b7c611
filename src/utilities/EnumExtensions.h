#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Korvane::Utilities
{
    // One member of an enumeration with its display order and description, if it has them.
    template <typename TEnum>
    struct EnumMember
    {
        TEnum Value{};
        std::string_view Name;
        std::optional<std::int32_t> Order{};
        std::string_view Description{};
    };

    // Specialise with `static constexpr EnumMember<TEnum> Members[] = {...}` in declaration order.
    template <typename TEnum>
    struct EnumTraits;

    namespace EnumExtensions
    {
        // The members that carry an order, sorted by it; equal orders keep declaration order.
        template <typename TEnum>
        std::vector<TEnum> EnumGetOrderedValues()
        {
            std::vector<EnumMember<TEnum>> ordered;
            for (const auto& member : EnumTraits<TEnum>::Members)
            {
                if (member.Order)
                {
                    ordered.push_back(member);
                }
            }
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const auto& a, const auto& b) { return *a.Order < *b.Order; });
            std::vector<TEnum> values;
            values.reserve(ordered.size());
            for (const auto& member : ordered)
            {
                values.push_back(member.Value);
            }
            return values;
        }

        template <typename TEnum>
        const EnumMember<TEnum>* FindMember(TEnum value)
        {
            for (const auto& member : EnumTraits<TEnum>::Members)
            {
                if (member.Value == value)
                {
                    return &member;
                }
            }
            return nullptr;
        }

        // The member's name; a value without a member gives its number.
        template <typename TEnum>
        std::string ToString(TEnum value)
        {
            if (const auto* member = FindMember(value))
            {
                return std::string(member->Name);
            }
            return std::to_string(static_cast<std::int64_t>(static_cast<std::underlying_type_t<TEnum>>(value)));
        }

        // The member's description, else its name (else the number, for a value without a member).
        template <typename TEnum>
        std::string ToDescription(TEnum value)
        {
            if (const auto* member = FindMember(value); member && !member->Description.empty())
            {
                return std::string(member->Description);
            }
            return ToString(value);
        }

        // Parses a member name (exact match).
        template <typename TEnum>
        std::optional<TEnum> Parse(std::string_view name)
        {
            for (const auto& member : EnumTraits<TEnum>::Members)
            {
                if (member.Name == name)
                {
                    return member.Value;
                }
            }
            return std::nullopt;
        }
    }
}
