/*
 * Declares a service whose own initialization completes at once, so its effect lies in the
 * services it requires.
 */
#pragma once

#include "services/Service.h"

namespace Korvane::Orlath
{
    class AnalyticsService;
    class GdprService;

    // Orders the start after analytics and the tracking permission; sends nothing.
    class ConsentEventsService : public Korvane::Utilities::Services::Service
    {
    public:
        void InjectDependencies(Platform::DiContainer& container);
        void Construct(AnalyticsService& analytics, GdprService& gdpr);

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }

    private:
        // Borrowed pointers, null until Construct has run; the forward declarations above are
        // enough for them.
        AnalyticsService* _analytics = nullptr;
        GdprService* _gdpr = nullptr;
    };
}
