#pragma once

#include "platform/reactive/Subscription.h"
#include "services/Service.h"

namespace Korvane::Orlath
{
    class QuorvexService;
}

namespace Korvane::Orlath::Ad
{
    class BannerAd;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The puzzle's banner: asked for when the puzzle loads (unless the player bought no-ads),
    // hidden as soon as no-ads is bought and when the puzzle ends.
    class BannerAdEnabler : public Korvane::Utilities::Services::Service
    {
    public:
        static constexpr const char* BannerEvent = "bannerDefault";

        void InjectDependencies(Platform::DiContainer& container);
        // Without a banner unit there is nothing to hide.
        void Construct(QuorvexService& quorvex, Profile::UserProfile& profile, Ad::BannerAd* banner);

    protected:
        Platform::Task<> InitializeAsync() override;
        void OnDestroy() override;

    private:
        void OnProfileChanged(Profile::UserProfile& profile);

        QuorvexService* _quorvex = nullptr;
        Profile::UserProfile* _profile = nullptr;
        Ad::BannerAd* _banner = nullptr;
        Platform::Subscription _profileChanged;
    };
}
