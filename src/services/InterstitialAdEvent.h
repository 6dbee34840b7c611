/*
 * Declares an analytics event with one parameter, the text given at construction, which the event
 * keeps as its own copy.
 */
#pragma once

#include "services/AnalyticsEvent.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // An interstitial ad was asked to show.
    class InterstitialAdEvent : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* AnalyticsEventName = "Interstitial_Video";
        // Key under which the constructor adds the source.
        static constexpr const char* SourceParam = "Source";

        explicit InterstitialAdEvent(const std::string& source);

        const std::string& Source() const { return _source; }

    private:
        std::string _source;
    };
}
