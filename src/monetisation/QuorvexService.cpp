#include "monetisation/QuorvexService.h"

namespace Korvane::Orlath
{
    using Quorvex::CampaignResult;

    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName)
    {
        (void)eventName;
        return Platform::FromResult(CampaignResult::None);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestSessionStartCampaign()
    {
        return Platform::FromResult(CampaignResult::None);
    }

    Platform::Task<> QuorvexService::InitializeAsync() { return Platform::CompletedTask(); }
}
