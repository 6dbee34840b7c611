/*
 * Keeps the list of drivers and sends each event through it, catching per driver so that one
 * failure doesn't end the loop.
 */
#include "services/EventsHandler.h"

#include "platform/log/Log.h"

namespace Korvane::Utilities::Events
{
    void EventsHandler::AddDriver(std::shared_ptr<EventsDriver> driver)
    {
        if (!driver)
        {
            return;
        }
        _drivers.push_back(driver);
        // Loading follows the append, so a driver whose Load throws is already in the list.
        driver->Load();
    }

    void EventsHandler::LogEvent(const EventsDriver::EventPtr& eventData)
    {
        for (const auto& driver : _drivers)
        {
            try
            {
                driver->LogEvent(eventData);
            }
            catch (...)
            {
                Platform::Log::Exception(std::current_exception());
            }
        }
    }
}
