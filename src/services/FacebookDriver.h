#pragma once

#include "platform/sdk/FacebookSdkStandIn.h"
#include "services/EventsDriver.h"

#include <memory>

namespace Korvane::Orlath::Analytics::Drivers
{
    // Sends events to the social SDK as app events. In the editor the SDK does not run.
    class FacebookDriver : public Korvane::Utilities::Events::EventsDriver
    {
    public:
        FacebookDriver(std::optional<std::set<std::string>> disabledEvents, bool inEditor,
                       std::shared_ptr<Platform::FacebookSdkStandIn> sdk)
            : EventsDriver(std::move(disabledEvents)), _inEditor(inEditor), _sdk(std::move(sdk))
        {
        }

    protected:
        Platform::Task<bool> InternalLoad() override;
        void LogInternal(const std::string& message) override;
        void LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data) override;

    private:
        bool _inEditor;
        std::shared_ptr<Platform::FacebookSdkStandIn> _sdk;
    };
}
