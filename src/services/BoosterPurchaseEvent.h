/*
 * Declares the analytics event for granted boosters: which booster, how many, where they came
 * from, and the player's level and highest tile at the time. The constructor takes all the values
 * at once and turns them into parameters, while the getters give them back with their types.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "services/BoosterType.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // Boosters were granted: for a rewarded ad, a purchase or a quick-time offer.
    class BoosterPurchaseEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Booster_Purchase";
        static constexpr const char* BoosterParam = "Booster";
        static constexpr const char* CountParam = "Count";
        static constexpr const char* TypeParam = "Type";
        static constexpr const char* LevelParam = "Level";
        static constexpr const char* MaxTileParam = "Max_Tile";

        enum class Type : std::int32_t
        {
            Rewarded = 0,
            InApp = 1,
            Qte = 2,
        };

        // The last two arguments have the same type, so the compiler does not notice when they are
        // swapped.
        BoosterPurchaseEvent(Korvane::Orlath::Profile::BoosterType booster, std::int32_t count, Type from,
                             std::int32_t currentLevel, std::int32_t maxTile);

        Korvane::Orlath::Profile::BoosterType Booster() const { return _booster; }
        std::int32_t Count() const { return _count; }
        Type From() const { return _from; }
        std::int32_t CurrentLevel() const { return _currentLevel; }
        std::int32_t MaxTile() const { return _maxTile; }

    private:
        // No method here changes these after construction, so they keep matching the parameters
        // made from them.
        Korvane::Orlath::Profile::BoosterType _booster;
        std::int32_t _count;
        Type _from;
        std::int32_t _currentLevel;
        std::int32_t _maxTile;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::Analytics::Events::BoosterPurchaseEvent::Type>
{
    using E = Korvane::Orlath::Analytics::Events::BoosterPurchaseEvent::Type;
    // The names sent as the "Type" parameter; a new member of the enumeration needs its row here.
    static constexpr EnumMember<E> Members[] = {
        {E::Rewarded, "Rewarded"},
        {E::InApp, "InApp"},
        {E::Qte, "Qte"},
    };
};
