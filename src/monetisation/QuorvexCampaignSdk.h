#pragma once

#include "services/ICampaignSdk.h"

namespace Korvane::Orlath::Quorvex
{
    // The campaign SDK's start-up through its static facade: the game's platform picks the
    // facade's variant, and the editor gets a fresh canned campaign source.
    class QuorvexCampaignSdk : public ICampaignSdk
    {
    public:
        void InitializeSdk(const std::string& appName, const std::string& configPath,
                           Platform::AppPlatform platform) override;
        std::optional<std::string> ClientId() const override;
    };
}
