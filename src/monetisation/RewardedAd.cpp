/*
 * Connects the shared full-screen ad flow to the provider's rewarded calls and turns the
 * provider's reports into the outcome of a show.
 */
#include "monetisation/RewardedAd.h"

#include "monetisation/IAdProvider.h"

namespace Korvane::Orlath::Ad
{
    bool RewardedAd::Ready() const
    {
        return _provider->IsRewardedReady(Id());
    }

    void RewardedAd::ProviderLoad(const std::string& id,
                                  std::function<void(bool, const std::string&, std::optional<int>)> callback)
    {
        _provider->LoadRewarded(id, std::move(callback));
    }

    void RewardedAd::ProviderShow(
        const std::string& id, std::function<void(AdInternalResult, const std::string&, std::optional<int>)> callback)
    {
        _provider->ShowRewarded(id, std::move(callback));
    }

    void RewardedAd::OnShowResult(Show& show, AdInternalResult result, const std::string& unitId)
    {
        switch (result)
        {
        case AdInternalResult::Showed:
            // Only the result is set here; the show is finished later, by Closed or Failed.
            SetResult(show.Source, unitId, AdResult::Showed, 0);
            return;
        case AdInternalResult::Clicked:
            // A click is passed on to listeners and leaves the show and its result untouched.
            OnClicked.Raise(*this);
            return;
        case AdInternalResult::Failed:
            Finish(show, AdResult::Failed, unitId);
            return;
        case AdInternalResult::Closed:
            Finish(show, AdResult::Closed, unitId);
            return;
        default:
            // A value outside the four cases is raised as an error rather than ignored.
            ThrowUnexpected(result, "RewardedAd");
        }
    }
}
