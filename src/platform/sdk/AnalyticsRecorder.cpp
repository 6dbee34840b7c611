/*
 * Appends each event to the file as one JSON line if a path was given, then keeps it in memory
 * whether or not the write worked.
 */
#include "platform/sdk/AnalyticsRecorder.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Platform
{
    void AnalyticsRecorder::Record(RecordedAnalyticsEvent event)
    {
        if (!_file.empty())
        {
            // Parameters keep their recorded order; a repeated key stays at its first position
            // with the last value.
            nlohmann::ordered_json params = nlohmann::ordered_json::object();
            for (const auto& [key, value] : event.Parameters)
            {
                params[key] = value;
            }
            const nlohmann::ordered_json line = {{"event", event.Name}, {"params", params}};
            std::error_code error;
            std::filesystem::create_directories(_file.parent_path(), error);
            std::ofstream out(_file, std::ios::app | std::ios::binary);
            // Invalid UTF-8 in a text is written replaced rather than failing the game.
            out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            // Logged once per recorder, though later calls still try the file.
            if (!out && !_reportedWriteError)
            {
                _reportedWriteError = true;
                Log::Error("Can't append analytics events to " + _file.string());
            }
        }
        _events.push_back(std::move(event));
    }
}
