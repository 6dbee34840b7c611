/*
 * Decides for one analytics back end whether an event is sent, queued or dropped, and runs the
 * back end's load. State steers both: LogEvent queues while it is Loading and sends while it is
 * Working, and LoadAsync moves it from Disabled or Failed through Loading to its result. When the
 * load ends, the queue is emptied first, and only then are callers waiting on _task released.
 */
#include "services/EventsDriver.h"

#include "platform/di/TypeName.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

#include "platform/log/Log.h"

#include <string>

namespace Korvane::Utilities::Events
{
    using Korvane::Utilities::EnumExtensions::ToString;

    std::string EventsDriver::ClassName() const
    {
        // typeid on the object gives the derived class, and the cut after the last "::" leaves
        // "DiagnosticDriver" of a fully qualified name.
        std::string name = Platform::TypeName(typeid(*this));
        const auto scope = name.rfind("::");
        return scope == std::string::npos ? name : name.substr(scope + 2);
    }

    void EventsDriver::Log(const std::string& message)
    {
        if (VerboseLogging)
        {
            LogInternal("[" + ClassName() + "]: " + message);
        }
    }

    void EventsDriver::LogEvent(const EventPtr& data)
    {
        if (!data)
        {
            return;
        }
        switch (State)
        {
        // Nothing is queued before Load has been called or after it has failed; such events are
        // dropped.
        case EventsDriverState::Disabled:
        case EventsDriverState::Failed:
            return;
        default:
            break;
        }
        const std::string& name = data->Name();
        // Tested before the state, so an ignored event doesn't enter the queue either.
        if (_disabledEvents && _disabledEvents->contains(name))
        {
            Log("ignore event '" + name + "'");
            return;
        }
        if (State == EventsDriverState::Loading)
        {
            Log("driver still loading. Put event " + name + " to queue");
            _eventsQueue.push_back(data);
            return;
        }
        if (State == EventsDriverState::Working)
        {
            Log("log event '" + name + "'");
            LogEventInternal(*data);
        }
    }

    void EventsDriver::Load()
    {
        LoadAsync(shared_from_this()).Forget();
    }

    // Static, with self taken by value, so the coroutine holds a reference to the driver across
    // its awaits.
    Platform::Task<> EventsDriver::LoadAsync(std::shared_ptr<EventsDriver> self)
    {
        self->Log("load requested. current status: " + ToString(self->State));
        switch (self->State)
        {
        case EventsDriverState::Working:
            co_return;
        // A second caller joins the running load instead of starting another.
        case EventsDriverState::Loading:
            self->Log("waiting for another loading result");
            if (self->_task)
            {
                co_await self->_task->GetTask();
            }
            self->Log("another loading finished with result " + ToString(self->State));
            co_return;
        // A failed driver may be loaded again.
        case EventsDriverState::Disabled:
        case EventsDriverState::Failed:
            break;
        default:
            throw InvalidOperationException("[" + self->ClassName() + "]: Unexpected driver state " +
                                            std::to_string(static_cast<std::int32_t>(self->State)));
        }

        // Set before InternalLoad is called, so events arriving during the load are queued.
        self->State = EventsDriverState::Loading;
        self->_task.emplace();
        self->Log("call InternalLoad");
        EventsDriverState result = EventsDriverState::Failed;
        try
        {
            result = co_await self->InternalLoad() ? EventsDriverState::Working : EventsDriverState::Failed;
        }
        catch (...)
        {
            // An exception from the back end counts as a failed load, so the code below still runs
            // and releases the waiters.
            Platform::Log::Exception(std::current_exception());
            result = EventsDriverState::Failed;
        }
        self->State = result;
        self->Log(std::string("InternalLoad") + " completed with result: " + ToString(result) + ". there is " +
                  std::to_string(self->_eventsQueue.size()) + " events in queue");
        // Sent from a copy so that an event logged while the queue drains goes out after it.
        std::deque<EventPtr> queued;
        // Emptied whatever the result; after a failure the events taken out here are discarded
        // unsent.
        queued.swap(self->_eventsQueue);
        if (result == EventsDriverState::Working)
        {
            for (const auto& data : queued)
            {
                self->Log("lazy log event '" + data->Name() + "'");
                try
                {
                    self->LogEventInternal(*data);
                }
                catch (...)
                {
                    // A back end that throws on one event still gets the rest.
                    Platform::Log::Exception(std::current_exception());
                }
            }
        }
        // Moved out and reset before completion: a waiter resumed by TrySetResult may call Load
        // again, which creates a new _task that a later reset would destroy.
        auto task = std::move(*self->_task);
        self->_task.reset();
        task.TrySetResult();
    }
}
