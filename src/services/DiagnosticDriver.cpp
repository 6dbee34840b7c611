/*
 * Sends events and driver messages to the debug log, and needs no back end to load.
 */
#include "services/DiagnosticDriver.h"

#include "platform/log/Log.h"

namespace Korvane::Orlath::Analytics::Drivers
{
    Platform::Task<bool> DiagnosticDriver::InternalLoad()
    {
        return Platform::FromResult(true);
    }

    void DiagnosticDriver::LogInternal(const std::string& message)
    {
        Platform::Log::Debug(message);
    }

    void DiagnosticDriver::LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data)
    {
        // Gives one entry per event: a line such as "[DiagnosticDriver]: name", then a "key:
        // value" line for each parameter.
        std::string entry = "[" + ClassName() + "]: " + data.Name() + "\n";
        for (const auto& [key, value] : data.GetParameters())
        {
            entry += key + ": " + value + "\n";
        }
        Platform::Log::Debug(entry);
    }
}
