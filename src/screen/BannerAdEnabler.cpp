/*
 * Requests the banner campaign at start-up unless the profile has no-ads, and hides the banner
 * once no-ads arrives or the service ends. Injection has to come before InitializeAsync, which
 * uses the stored service and profile without a null check; only the banner may be null.
 */
#include "screen/BannerAdEnabler.h"

#include "monetisation/BannerAd.h"
#include "monetisation/QuorvexService.h"
#include "services/UserProfile.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void BannerAdEnabler::InjectDependencies(Platform::DiContainer& container)
    {
        // The Construct of this class hides the one of the base, so each is called by its
        // qualified name.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &BannerAdEnabler::Construct);
    }

    void BannerAdEnabler::Construct(QuorvexService& quorvex, Profile::UserProfile& profile, Ad::BannerAd* banner)
    {
        _quorvex = &quorvex;
        _profile = &profile;
        _banner = banner;
    }

    Platform::Task<> BannerAdEnabler::InitializeAsync()
    {
        if (!_profile->NoAds())
            _quorvex->RequestCampaign(BannerEvent).Forget();
        // The callback captures this, so the subscription must not outlive the object; OnDestroy
        // disposes of it.
        _profileChanged = _profile->OnProfileChanged().Subscribe(
            [this](Profile::UserProfile& profile) { OnProfileChanged(profile); });
        return Platform::CompletedTask();
    }

    void BannerAdEnabler::OnProfileChanged(Profile::UserProfile& profile)
    {
        if (profile.NoAds() && _banner != nullptr)
            _banner->Hide();
    }

    void BannerAdEnabler::OnDestroy()
    {
        if (_banner != nullptr && _banner->IsShown())
            _banner->Hide();
        _profileChanged.Dispose();
    }
}
