#pragma once

#include "services/ISplashOverlay.h"
#include "services/Service.h"

namespace Korvane::Orlath
{
    // Shows the splash card while the rest of the start-up loads.
    class SplashService : public Korvane::Utilities::Services::Service
    {
    public:
        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        // Editor-set: the start-up overlay.
        void SetSplash(ISplashOverlay* splash) { _splash = splash; }

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        ISplashOverlay* _splash = nullptr;
    };
}
