#pragma once

#include "services/Service.h"

namespace Korvane::Orlath
{
    // The game's purchases. Until the store is connected there is nothing to restore.
    class PurchaseService : public Korvane::Utilities::Services::Service
    {
    public:
        // Asks the store for earlier purchases; they come back as purchases to grant.
        virtual void RestorePurchases() {}

    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };
}
