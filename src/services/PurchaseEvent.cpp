/*
 * Builds the analytics event of a purchase: the constructor names it and adds four parameters as
 * text, the time span among them in a shortened form.
 */
#include "services/PurchaseEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    namespace
    {
        // Whole days (toward zero), then the hours and minutes parts: "1:2:3".
        std::string SpanText(std::chrono::milliseconds span)
        {
            using namespace std::chrono;
            // Each step takes off the larger units first: 93,784,000 ms is 1 day, 2 hours, 3
            // minutes and 4 seconds, giving "1:2:3" with the seconds cut off. A negative span puts
            // a minus on each nonzero part.
            const auto days = duration_cast<duration<std::int64_t, std::ratio<86400>>>(span);
            const auto hours = duration_cast<duration<std::int64_t, std::ratio<3600>>>(span - days);
            const auto minutes = duration_cast<duration<std::int64_t, std::ratio<60>>>(span - days - hours);
            return std::to_string(days.count()) + ":" + std::to_string(hours.count()) + ":" +
                   std::to_string(minutes.count());
        }
    }

    PurchaseEvent::PurchaseEvent(const std::string& productId, std::chrono::milliseconds purchaseTimeSpan,
                                 std::int32_t currentLevel, std::int32_t maxTile)
        : _productId(productId), _purchaseTimeSpan(purchaseTimeSpan), _currentLevel(currentLevel), _maxTile(maxTile)
    {
        NameAs<PurchaseEvent>();
        AddParam(ProductIdParam, _productId);
        AddParam(TimeSpanParam, SpanText(_purchaseTimeSpan));
        AddParam(LevelParam, std::to_string(_currentLevel));
        AddParam(MaxTileParam, std::to_string(_maxTile));
    }
}
