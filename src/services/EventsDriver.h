#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "services/AnalyticsEvent.h"
#include "services/EventsDriverState.h"

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Korvane::Utilities::Events
{
    // One analytics back end. Load() starts the back end once; events that arrive while it
    // loads wait in a queue and are sent, in order, when it works, or dropped when it fails.
    // Events whose name is in the driver's ignore set are never queued nor sent.
    class EventsDriver : public std::enable_shared_from_this<EventsDriver>
    {
    public:
        using EventPtr = std::shared_ptr<const AnalyticsEvent>;

        virtual ~EventsDriver() = default;
        EventsDriver(const EventsDriver&) = delete;
        EventsDriver& operator=(const EventsDriver&) = delete;

        EventsDriverState State = EventsDriverState::Disabled;
        bool VerboseLogging = false;

        void LogEvent(const EventPtr& data);
        // Starts the load without waiting for it. The driver must be owned by a shared_ptr:
        // the load keeps it alive until it ends.
        void Load();
        // Writes "[" + class name + "]: " + message through LogInternal when VerboseLogging.
        void Log(const std::string& message);

        std::size_t QueuedEvents() const { return _eventsQueue.size(); }

    protected:
        explicit EventsDriver(std::optional<std::set<std::string>> disabledEvents = std::nullopt)
            : _disabledEvents(std::move(disabledEvents))
        {
        }

        virtual Platform::Task<bool> InternalLoad() = 0;
        virtual void LogInternal(const std::string& message) = 0;
        virtual void LogEventInternal(const AnalyticsEvent& data) = 0;

        // The short name of the driver's class ("DiagnosticDriver").
        std::string ClassName() const;

    private:
        static Platform::Task<> LoadAsync(std::shared_ptr<EventsDriver> self);

        std::deque<EventPtr> _eventsQueue;
        std::optional<std::set<std::string>> _disabledEvents;
        std::optional<Platform::TaskCompletionSource<>> _task;
    };
}
