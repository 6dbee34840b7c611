/*
 * Declares a driver that supplies the three steps EventsDriver leaves open, while queueing,
 * filtering and load state stay in the base class.
 */
#pragma once

#include "services/EventsDriver.h"

namespace Korvane::Orlath::Analytics::Drivers
{
    // Writes every event to the engine's debug log.
    class DiagnosticDriver : public Korvane::Utilities::Events::EventsDriver
    {
    public:
        // Names in disabledEvents are ignored; without a set, no event is filtered.
        explicit DiagnosticDriver(std::optional<std::set<std::string>> disabledEvents = std::nullopt)
            : EventsDriver(std::move(disabledEvents))
        {
        }

    protected:
        Platform::Task<bool> InternalLoad() override;
        void LogInternal(const std::string& message) override;
        void LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data) override;
    };
}
