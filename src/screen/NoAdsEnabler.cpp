/*
 * Keeps the no-ads button and its badge in step with the profile and turns a tap into a campaign
 * request. Construct must run before Start, which uses the profile at once. OnDestroy undoes both
 * registrations made in Start.
 */
#include "screen/NoAdsEnabler.h"

#include "monetisation/QuorvexService.h"
#include "platform/async/Scheduler.h"
#include "platform/async/WhenAll.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Button.h"
#include "platform/scene/SceneObject.h"
#include "services/UserProfile.h"

namespace Korvane::Orlath::Modules::Puzzle::Services
{
    void NoAdsEnabler::Construct(QuorvexService& quorvex, Profile::UserProfile& profile)
    {
        _quorvex = &quorvex;
        _profile = &profile;
    }

    void NoAdsEnabler::Start()
    {
        if (_parts.NoAds != nullptr)
            _clickListener = _parts.NoAds->onClick().AddListener([this] { Scope().Start(OnNoAdsClick()); });
        _profileChanged = _profile->OnProfileChanged().Subscribe(
            [this](Profile::UserProfile& profile) { OnProfileChanged(profile); });
        // Sets the first look from the current profile instead of waiting for a change.
        OnProfileChanged(*_profile);
    }

    void NoAdsEnabler::OnDestroy()
    {
        if (_parts.NoAds != nullptr && _clickListener != 0)
            _parts.NoAds->onClick().RemoveListener(_clickListener);
        // Zero stands for no listener, so a second call would remove nothing.
        _clickListener = 0;
        _profileChanged.Dispose();
    }

    void NoAdsEnabler::OnProfileChanged(const Profile::UserProfile& profile)
    {
        if (_parts.NoAds != nullptr)
            _parts.NoAds->Object().SetActive(!profile.NoAds());
        if (_parts.Badge != nullptr)
            _parts.Badge->SetActive(!profile.NoAdsTapped());
    }

    Platform::Task<> NoAdsEnabler::OnNoAdsClick()
    {
        _profile->UpdateNoAdsTapped(true);
        if (_parts.NoAdsAnimator != nullptr)
            _parts.NoAdsAnimator->SetBool(_parts.NoAdsPressedBooleanName, true);
        // Waits for both, so the pressed look lasts 100 ms when the request takes 30 ms, and 2
        // seconds when the request takes that long.
        co_await Platform::WhenAll(Platform::Delay(PressedMinMs, DestroyCancellationToken()),
                                   _quorvex->RequestCampaign(NoAdsEvent));
        if (_parts.NoAdsAnimator != nullptr)
            _parts.NoAdsAnimator->SetBool(_parts.NoAdsPressedBooleanName, false);
    }
}
