#include "monetisation/QuorvexCampaignSdk.h"

#include "monetisation/QuorvexDefaultMoq.h"
#include "monetisation/QuorvexManager.h"

namespace Korvane::Orlath::Quorvex
{
    void QuorvexCampaignSdk::InitializeSdk(const std::string& appName, const std::string& configPath,
                                           Platform::AppPlatform platform)
    {
        // The two enumerations share their numbers; one outside both stays unsupported.
        const auto running = static_cast<RunningPlatform>(static_cast<std::int32_t>(platform));
        std::shared_ptr<::Quorvex::QuorvexEditorMoq> moq;
        if (platform == Platform::AppPlatform::Editor)
        {
            moq = std::make_shared<QuorvexDefaultMoq>();
        }
        QuorvexManager::InitializeSdk(appName, configPath, std::nullopt, std::move(moq), running);
    }

    std::optional<std::string> QuorvexCampaignSdk::ClientId() const
    {
        return QuorvexManager::clientId();
    }
}
