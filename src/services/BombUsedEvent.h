/*
 * Declares the analytics event for a used bomb, with the kind of cell it hit, and the texts of
 * those kinds.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // The bomb booster exploded a frozen or a normal cell.
    class BombUsedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Bomb_Used";
        static constexpr const char* TargetParam = "Type";

        enum class Target : std::int32_t
        {
            Frozen = 0,
            Normal = 1,
        };

        explicit BombUsedEvent(Target exploded);

        Target Exploded() const { return _exploded; }

    private:
        // Set once by the constructor, which builds the parameter from it, so the getter and the
        // parameter agree.
        Target _exploded;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Analytics::Events::BombUsedEvent::Target>
{
    using E = Korvane::Orlath::Analytics::Events::BombUsedEvent::Target;
    // A new target needs its row here too, since the event sends the name and not the number.
    static constexpr EnumMember<E> Members[] = {
        {E::Frozen, "Frozen"},
        {E::Normal, "Normal"},
    };
};
