#include "monetisation/QuorvexService.h"

#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath
{
    using Profile::BoosterType;
    using Quorvex::CampaignResult;

    namespace
    {
        const char* BoosterEvent(BoosterType booster, const char* shuffle, const char* switchEvent, const char* bomb,
                                 const char* undo)
        {
            switch (booster)
            {
            case BoosterType::Shuffle: return shuffle;
            case BoosterType::Switch: return switchEvent;
            case BoosterType::Bomb: return bomb;
            case BoosterType::Undo: return undo;
            }
            throw Korvane::Utilities::ArgumentException("Unexpected booster type " +
                                                        Korvane::Utilities::EnumExtensions::ToString(booster));
        }
    }

    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName)
    {
        Log("RequestCampaign: " + eventName);
        return Platform::FromResult(CampaignResult::None);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName,
                                                                   Platform::CancellationToken ct)
    {
        if (ct.IsCancellationRequested())
            return Platform::FromCanceled<CampaignResult>();
        return RequestCampaign(eventName);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestSessionStartCampaign()
    {
        Log(std::string("RequestSessionStartCampaign called. IsAlreadyStarted: ") + (_sessionStarted ? "True" : "False"));
        _sessionStarted = true;
        return Platform::FromResult(CampaignResult::None);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestLastBoosterCampaign(BoosterType booster)
    {
        return RequestCampaign(BoosterEvent(booster, "lastShuffle", "lastSwitch", "lastBomb", "lastUndo"));
    }

    Platform::Task<CampaignResult> QuorvexService::RequestNoBoosterCampaign(BoosterType booster)
    {
        return RequestCampaign(
            BoosterEvent(booster, "shuffleButtonTapped", "switchButtonTapped", "bombButtonTapped", "undoButtonTapped"));
    }

    Platform::Task<> QuorvexService::InitializeAsync() { return Platform::CompletedTask(); }
}
