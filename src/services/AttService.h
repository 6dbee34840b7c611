#pragma once

#include "services/Service.h"

namespace Korvane::Orlath
{
    // Orders the start: whatever requires it starts after consent was asked.
    class AttService : public Korvane::Utilities::Services::Service
    {
    public:
        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}
