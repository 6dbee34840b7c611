/*
 * Ties the shown-offer event to its analytics name: the base constructor adds the type parameter
 * first, then the body of either constructor names the event after this class.
 */
#pragma once

#include "services/QteEventBase.h"

#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A quick-time offer was shown.
    class QteShowedEvent : public QteEventBase
    {
    public:
        static constexpr const char* AnalyticsEventName = "QTE_Showed";

        explicit QteShowedEvent(const std::string& type) : QteEventBase(type) { NameAs<QteShowedEvent>(); }
        explicit QteShowedEvent(Korvane::Orlath::Profile::BoosterType booster) : QteEventBase(booster)
        {
            NameAs<QteShowedEvent>();
        }
    };
}
