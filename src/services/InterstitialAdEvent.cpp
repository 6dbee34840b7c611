/*
 * Builds the event in one step: it takes its name from its own type, then attaches the source as
 * its parameter.
 */
#include "services/InterstitialAdEvent.h"

namespace Korvane::Orlath::Analytics::Events
{
    InterstitialAdEvent::InterstitialAdEvent(const std::string& source) : _source(source)
    {
        NameAs<InterstitialAdEvent>();
        AddParam(SourceParam, _source);
    }
}
