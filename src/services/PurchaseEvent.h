/*
 * Describes a purchase for analytics and keeps the values it was built from. The constructor hands
 * the parameters to the base class as text, while the accessors return the typed originals.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A product was bought; the span is the time since the previous purchase (zero for the first).
    class PurchaseEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Purchases";
        // Keys of the constructor's four parameters; data collected under an old key will not
        // match a renamed one.
        static constexpr const char* ProductIdParam = "Product_Id";
        static constexpr const char* TimeSpanParam = "Previous_Purchase";
        static constexpr const char* LevelParam = "Level";
        static constexpr const char* MaxTileParam = "Max_Tile";

        PurchaseEvent(const std::string& productId, std::chrono::milliseconds purchaseTimeSpan,
                      std::int32_t currentLevel, std::int32_t maxTile);

        const std::string& ProductId() const { return _productId; }
        std::chrono::milliseconds PurchaseTimeSpan() const { return _purchaseTimeSpan; }
        std::int32_t CurrentLevel() const { return _currentLevel; }
        std::int32_t MaxTile() const { return _maxTile; }

    private:
        std::string _productId;
        // Keeps full milliseconds, though the event's parameter carries only days, hours and
        // minutes.
        std::chrono::milliseconds _purchaseTimeSpan;
        std::int32_t _currentLevel;
        std::int32_t _maxTile;
    };
}
