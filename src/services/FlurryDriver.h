/*
 * Declares the events driver that holds what the SDK needs at its start: the API key and whether
 * this is a release build. The constructor merely stores them; InternalLoad uses them.
 */
#pragma once

#include "platform/sdk/FlurryAnalyticsStandIn.h"
#include "services/EventsDriver.h"

#include <memory>

namespace Korvane::Orlath::Analytics::Drivers
{
    // Sends events to the further analytics SDK, started with the platform's API key.
    class FlurryDriver : public Korvane::Utilities::Events::EventsDriver
    {
    public:
        FlurryDriver(std::optional<std::set<std::string>> disabledEvents, std::string apiKey, bool releaseBuild,
                     std::shared_ptr<Platform::FlurryAnalyticsStandIn> sdk)
            : EventsDriver(std::move(disabledEvents)), _apiKey(std::move(apiKey)), _releaseBuild(releaseBuild),
              _sdk(std::move(sdk))
        {
        }

        // The two levels InternalLoad chooses between: 6 for a release build, 2 for the others.
        static constexpr int ReleaseLogLevel = 6;
        static constexpr int VerboseLogLevel = 2;

    protected:
        Platform::Task<bool> InternalLoad() override;
        void LogInternal(const std::string& message) override;
        void LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data) override;

    private:
        // Taken at construction because the SDK is started later, in InternalLoad.
        std::string _apiKey;
        bool _releaseBuild;
        std::shared_ptr<Platform::FlurryAnalyticsStandIn> _sdk;
    };
}
