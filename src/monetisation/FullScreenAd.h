#pragma once

#include "monetisation/AdInternalResult.h"
#include "monetisation/BaseAd.h"

#include <memory>
#include <optional>
#include <string>

namespace Korvane::Orlath::Ad
{
    // What the interstitial and the rewarded unit share: loads through the provider, and a
    // show that pauses the engine's audio until the ad ends.
    class FullScreenAd : public BaseAd
    {
    public:
        using BaseAd::BaseAd;

        Platform::Event<BaseAd&> OnLoaded;
        Platform::Event<BaseAd&> OnLoadFailed;
        Platform::Event<BaseAd&> OnClicked;

        // Loaded, and the provider says it can be shown.
        virtual bool HasAd() const;
        // Failed at once without an ad.
        virtual Platform::Task<AdResult> ShowAsync();

    protected:
        Platform::Task<bool> Load() override;

        struct Show
        {
            Platform::TaskCompletionSource<AdResult> Source;
            bool Viewed = false;
        };
        // The provider's call for this format.
        virtual bool Ready() const = 0;
        virtual void ProviderLoad(const std::string& id,
                                  std::function<void(bool, const std::string&, std::optional<int>)> callback) = 0;
        virtual void ProviderShow(
            const std::string& id,
            std::function<void(AdInternalResult, const std::string&, std::optional<int>)> callback) = 0;
        // Turns a callback of the show into its result or event.
        virtual void OnShowResult(Show& show, AdInternalResult result, const std::string& unitId) = 0;
        // Failed or Closed: the result, then the next load.
        void Finish(Show& show, AdResult result, const std::string& unitId);
        [[noreturn]] void ThrowUnexpected(AdInternalResult result, const char* className) const;
    };
}
