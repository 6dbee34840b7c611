/*
 * Starts the SDK with options chosen by build type and forwards events with their parameters. The
 * load reports true once Start has returned.
 */
#include "services/FlurryDriver.h"

#include "platform/log/Log.h"

namespace Korvane::Orlath::Analytics::Drivers
{
    Platform::Task<bool> FlurryDriver::InternalLoad()
    {
        Platform::FlurryStartOptions options;
        options.CrashReporting = true;
        options.Logging = true;
        options.LogLevel = _releaseBuild ? ReleaseLogLevel : VerboseLogLevel;
        options.Messaging = false;
        // The key is copied, so the member is still there if the load runs again.
        options.ApiKey = _apiKey;
        _sdk->Start(std::move(options));
        return Platform::FromResult(true);
    }

    void FlurryDriver::LogInternal(const std::string& message)
    {
        Platform::Log::Debug(message);
    }

    void FlurryDriver::LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data)
    {
        const auto& parameters = data.GetParameters();
        _sdk->LogEvent(data.Name(), {parameters.begin(), parameters.end()});
    }
}
