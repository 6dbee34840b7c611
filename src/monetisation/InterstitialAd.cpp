/*
 * Connects the full-screen ad flow to a provider's interstitial calls, and turns what the provider
 * reports during a show into events and one final result.
 */
#include "monetisation/InterstitialAd.h"

#include "monetisation/IAdProvider.h"

namespace Korvane::Orlath::Ad
{
    bool InterstitialAd::Ready() const
    {
        return _provider->IsInterstitialReady(Id());
    }

    void InterstitialAd::ProviderLoad(const std::string& id,
                                      std::function<void(bool, const std::string&, std::optional<int>)> callback)
    {
        _provider->LoadInterstitial(id, std::move(callback));
    }

    void InterstitialAd::ProviderShow(
        const std::string& id, std::function<void(AdInternalResult, const std::string&, std::optional<int>)> callback)
    {
        _provider->ShowInterstitial(id, std::move(callback));
    }

    void InterstitialAd::OnShowResult(Show& show, AdInternalResult result, const std::string& unitId)
    {
        switch (result)
        {
        case AdInternalResult::Showed:
            // Being displayed doesn't end the show. The flag is kept until Closed arrives, which
            // is where the result is decided.
            show.Viewed = true;
            OnDisplayed.Raise(*this);
            return;
        case AdInternalResult::Clicked:
            OnClicked.Raise(*this);
            return;
        case AdInternalResult::Failed:
            Finish(show, AdResult::Failed, unitId);
            return;
        case AdInternalResult::Closed:
            // Closed alone doesn't tell whether the ad was seen. Showed followed by Closed
            // finishes as AdResult::Showed, while Closed with no earlier Showed finishes as
            // AdResult::Closed.
            Finish(show, show.Viewed ? AdResult::Showed : AdResult::Closed, unitId);
            return;
        default:
            ThrowUnexpected(result, "InterstitialAd");
        }
    }
}
