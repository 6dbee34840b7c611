#pragma once

#include "monetisation/QuorvexService.h"
#include "platform/async/Task.h"

#include <map>
#include <string>
#include <vector>

namespace ShellTest
{
    // Records the campaign requests it gets ("session start" for the session's campaign) and
    // answers each event with its entry in Answers, None when it has none.
    class RecordingQuorvex : public Korvane::Orlath::QuorvexService
    {
    public:
        using CampaignResult = Korvane::Orlath::Quorvex::CampaignResult;

        Platform::Task<CampaignResult> RequestCampaign(const std::string& eventName) override
        {
            Requests.push_back(eventName);
            auto it = Answers.find(eventName);
            return Platform::FromResult(it == Answers.end() ? CampaignResult::None : it->second);
        }

        Platform::Task<CampaignResult> RequestSessionStartCampaign() override
        {
            Requests.push_back("session start");
            return Platform::FromResult(CampaignResult::None);
        }

        std::map<std::string, CampaignResult> Answers;
        std::vector<std::string> Requests;
    };
}
