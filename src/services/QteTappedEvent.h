/*
 * Ties the tapped-offer event to its analytics name: the base constructor adds the type parameter
 * first, then the body of either constructor names the event after this class.
 */
#pragma once

#include "services/QteEventBase.h"

#include <string>

namespace Korvane::Orlath::Analytics::Events
{
    // A quick-time offer was tapped.
    class QteTappedEvent : public QteEventBase
    {
    public:
        static constexpr const char* AnalyticsEventName = "QTE_Tapped";

        explicit QteTappedEvent(const std::string& type) : QteEventBase(type) { NameAs<QteTappedEvent>(); }
        explicit QteTappedEvent(Korvane::Orlath::Profile::BoosterType booster) : QteEventBase(booster)
        {
            NameAs<QteTappedEvent>();
        }
    };
}
