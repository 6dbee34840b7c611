#pragma once

#include "platform/sdk/AnalyticsRecorder.h"

#include <string>
#include <utility>
#include <vector>

namespace Platform
{
    // One string parameter of an app-platform analytics event.
    struct FirebaseParameter
    {
        std::string Name;
        std::string Value;
    };

    // The app-platform SDK's analytics on the desktop: records the events it is given.
    class FirebaseAnalyticsStandIn
    {
    public:
        explicit FirebaseAnalyticsStandIn(std::filesystem::path file = {}) : _recorder(std::move(file)) {}

        void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);

        const AnalyticsRecorder& Recorder() const { return _recorder; }

    private:
        AnalyticsRecorder _recorder;
    };
}
