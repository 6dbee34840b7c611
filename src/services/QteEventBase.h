#pragma once

#include "services/AnalyticsEvent.h"
#include "services/BoosterType.h"

#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A quick-time offer's event: its type is a booster's name, or a given text ("Ice" for the
    // thaw offer).
    class QteEventBase : public Korvane::Utilities::Events::AnalyticsEvent
    {
    public:
        static constexpr const char* TypeParam = "Type";

        const std::string& Type() const { return _type; }

    protected:
        explicit QteEventBase(std::string type);
        explicit QteEventBase(Korvane::Orlath::Profile::BoosterType booster);

    private:
        std::string _type;
    };
}
