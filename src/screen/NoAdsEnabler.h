#pragma once

#include "platform/async/Task.h"
#include "platform/scene/Component.h"
#include "platform/reactive/Subscription.h"

namespace Platform
{
    class Animator;
    class Button;
    class SceneObject;
}

namespace Korvane::Orlath
{
    class QuorvexService;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Modules::Puzzle::Services
{
    // The no-ads offer button of the top bar: shown while the player has not bought no-ads,
    // with a "new" badge until its first tap in this run. A tap asks for the no-ads offer.
    class NoAdsEnabler : public Platform::Component
    {
    public:
        static constexpr const char* NoAdsEvent = "noAdsBadge";
        // The pressed look lasts at least this long.
        static constexpr int PressedMinMs = 100;

        // Scene-set values.
        struct Parts
        {
            Platform::Button* NoAds = nullptr;
            Platform::Animator* NoAdsAnimator = nullptr;
            int NoAdsPressedBooleanName = 0;
            Platform::SceneObject* Badge = nullptr;
        };

        void SetParts(const Parts& parts) { _parts = parts; }

        void Construct(QuorvexService& quorvex, Profile::UserProfile& profile);

    protected:
        void Start() override;
        void OnDestroy() override;

    private:
        void OnProfileChanged(const Profile::UserProfile& profile);
        Platform::Task<> OnNoAdsClick();

        Parts _parts;
        QuorvexService* _quorvex = nullptr;
        Profile::UserProfile* _profile = nullptr;
        Platform::Subscription _profileChanged;
        int _clickListener = 0;
    };
}
