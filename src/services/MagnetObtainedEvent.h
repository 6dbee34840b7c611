#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A merge made a magnet; the text is the magnet shape's id.
    class MagnetObtainedEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Magnet_Obtained";
        static constexpr const char* TypeParam = "Type";

        explicit MagnetObtainedEvent(const std::string& type);

        const std::string& Type() const { return _type; }

    private:
        std::string _type;
    };
}
