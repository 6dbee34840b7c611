/*
 * Declares the events driver that shares ownership of the analytics SDK and overrides the load,
 * message and event steps of EventsDriver.
 */
#pragma once

#include "platform/sdk/FirebaseAnalyticsStandIn.h"
#include "services/EventsDriver.h"

#include <memory>

namespace Korvane::Orlath::Analytics::Drivers
{
    // Sends events to the app-platform SDK's analytics, one string parameter per entry.
    class FirebaseDriver : public Korvane::Utilities::Events::EventsDriver
    {
    public:
        // The disabled events go straight to the base class; this class keeps nothing but the SDK
        // pointer, which must not be null when an event is sent.
        FirebaseDriver(std::optional<std::set<std::string>> disabledEvents,
                       std::shared_ptr<Platform::FirebaseAnalyticsStandIn> sdk)
            : EventsDriver(std::move(disabledEvents)), _sdk(std::move(sdk))
        {
        }

    protected:
        Platform::Task<bool> InternalLoad() override;
        void LogInternal(const std::string& message) override;
        void LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data) override;

    private:
        std::shared_ptr<Platform::FirebaseAnalyticsStandIn> _sdk;
    };
}
