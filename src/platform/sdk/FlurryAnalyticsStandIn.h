#pragma once

#include "platform/sdk/AnalyticsRecorder.h"

#include <string>
#include <utility>
#include <vector>

namespace Platform
{
    // The further analytics SDK's start-up options.
    struct FlurryStartOptions
    {
        bool CrashReporting = false;
        bool Logging = false;
        int LogLevel = 0;
        bool Messaging = false;
        // A secret: kept, never written to the log or the record file.
        std::string ApiKey;
    };

    // The further analytics SDK on the desktop: records its start and the events it is given.
    class FlurryAnalyticsStandIn
    {
    public:
        explicit FlurryAnalyticsStandIn(std::filesystem::path file = {}) : _recorder(std::move(file)) {}

        void Start(FlurryStartOptions options);
        bool IsStarted() const { return _started; }
        const FlurryStartOptions& Options() const { return _options; }

        void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters);

        const AnalyticsRecorder& Recorder() const { return _recorder; }

    private:
        AnalyticsRecorder _recorder;
        FlurryStartOptions _options;
        bool _started = false;
    };
}
