#pragma once

#include "services/EventsDriver.h"

#include <memory>
#include <vector>

namespace Korvane::Utilities::Events
{
    // Passes every event to each of its drivers, in the order they were added. A driver that
    // throws while sending is logged and skipped; the drivers after it still get the event.
    class EventsHandler
    {
    public:
        // Appends the driver and starts its load without waiting.
        void AddDriver(std::shared_ptr<EventsDriver> driver);
        void LogEvent(const EventsDriver::EventPtr& eventData);

        const std::vector<std::shared_ptr<EventsDriver>>& Drivers() const { return _drivers; }

    private:
        std::vector<std::shared_ptr<EventsDriver>> _drivers;
    };
}
