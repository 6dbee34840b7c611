#pragma once

#include "services/Service.h"

namespace Korvane::Orlath
{
    // Orders the start: loaded once consent, tracking permission and notifications are.
    class UserConsent : public Korvane::Utilities::Services::Service
    {
    public:
        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}
