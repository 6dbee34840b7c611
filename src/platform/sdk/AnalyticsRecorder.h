#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{
    struct RecordedAnalyticsEvent
    {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Parameters;
    };

    // What an analytics back end stand-in received: kept in memory and, when a file is given,
    // appended to it as one JSON object per line ({"event": name, "params": {...}}), so a
    // run's analytics can be read afterwards.
    class AnalyticsRecorder
    {
    public:
        explicit AnalyticsRecorder(std::filesystem::path file = {}) : _file(std::move(file)) {}

        void Record(RecordedAnalyticsEvent event);

        const std::vector<RecordedAnalyticsEvent>& Events() const { return _events; }
        const std::filesystem::path& File() const { return _file; }

    private:
        std::filesystem::path _file;
        std::vector<RecordedAnalyticsEvent> _events;
        bool _reportedWriteError = false;
    };
}
