#pragma once

#include "monetisation/CampaignResult.h"
#include "platform/async/Task.h"
#include "services/IQuorvexService.h"
#include "services/Service.h"

#include <string>

namespace Korvane::Orlath
{
    // The game's side of the campaign SDK: at a named moment the game asks for the campaign
    // of that event and awaits what was played. Until campaigns are played, every request
    // answers None.
    class QuorvexService : public Korvane::Utilities::Services::Service, public IQuorvexService
    {
    public:
        virtual Platform::Task<Quorvex::CampaignResult> RequestCampaign(const std::string& eventName);
        virtual Platform::Task<Quorvex::CampaignResult> RequestSessionStartCampaign();

    protected:
        Platform::Task<> InitializeAsync() override;
    };
}
