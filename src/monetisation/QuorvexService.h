#pragma once

#include "monetisation/CampaignResult.h"
#include "monetisation/ICampaign.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/Subscription.h"
#include "services/BoosterType.h"
#include "services/IQuorvexService.h"
#include "services/Service.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Purchasing
{
    struct StoreProduct;
}

namespace Korvane::Orlath
{
    class AppService;
    class NetworkService;
    class ProfileService;
    class PurchaseService;

    namespace Ad
    {
        class AdService;
        class BannerAd;
    }

    namespace Quorvex
    {
        class ISplashScreens;
        class ProductInfo;
        enum class OfferResult : std::int32_t;
    }

    namespace Profile
    {
        class UserProfile;
    }

    // The game's side of the campaign SDK: at a named moment the game asks for the campaign
    // of that event; the service plays what the SDK answers (a rewarded video, an interstitial
    // behind a waiting splash, a banner) and answers what was played. It keeps the SDK's view
    // of the player current, starts the session, reports ad impressions, failures and clicks,
    // and resynchronises the SDK when the network comes back.
    class QuorvexService : public Korvane::Utilities::Services::Service, public IQuorvexService
    {
    public:
        static constexpr const char* FirstSessionKey = "FirstSession";
        // Splash times from the SDK above this are taken as this many seconds.
        static constexpr double LongestSplashSeconds = 60;

        QuorvexService();
        ~QuorvexService() override;

        void InjectDependencies(Platform::DiContainer& container);
        // Every collaborator may be missing: what needs it then does nothing.
        void Construct(AppService* app, ProfileService* profile, PurchaseService* purchases, Ad::AdService* ads,
                       NetworkService* network, Quorvex::ISplashScreens* splashScreens);

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        virtual Platform::Task<Quorvex::CampaignResult> RequestCampaign(const std::string& eventName);
        // The same request, given up when ct is cancelled before the campaign plays.
        virtual Platform::Task<Quorvex::CampaignResult> RequestCampaign(const std::string& eventName,
                                                                        Platform::CancellationToken ct);
        virtual Platform::Task<Quorvex::CampaignResult> RequestSessionStartCampaign();
        // The offer when the player has used the last booster of a kind ("lastShuffle", ...),
        // taps a booster of which none is left ("shuffleButtonTapped", ...), may take one for
        // a video ("shuffleRewarded", ...), or a quick-time offer ("qteShuffle", ..., "qteIce"
        // without a booster). ArgumentException for a value outside the four boosters.
        Platform::Task<Quorvex::CampaignResult> RequestLastBoosterCampaign(Profile::BoosterType booster);
        Platform::Task<Quorvex::CampaignResult> RequestNoBoosterCampaign(Profile::BoosterType booster);
        Platform::Task<Quorvex::CampaignResult> RequestBoosterForFreeCampaign(Profile::BoosterType booster,
                                                                              Platform::CancellationToken ct = {});
        Platform::Task<Quorvex::CampaignResult> RequestQteCampaign(std::optional<Profile::BoosterType> booster = {});
        // An offer of products: a creative the SDK draws, after which the first product is
        // bought when the player clicked, or one of the game's own offer screens. Every purchase
        // made meanwhile is reported to the SDK as the campaign's.
        Platform::Task<Quorvex::CampaignResult> ShowInAppCampaign(const ::Quorvex::InAppCampaign& campaign);
        void Sync();

        Platform::Event<> OnRewardedShowed;
        Platform::Event<> OnInterstitialShowed;

        bool SessionStarted() const { return _sessionStarted; }
        bool FirstSession() const { return _firstSession; }
        bool IsPlayingCampaign() const { return _isPlayingCampaign; }

    protected:
        Platform::Task<> InitializeAsync() override;
        void Terminate() override;

    private:
        Platform::Task<Quorvex::CampaignResult> Dispatch(std::shared_ptr<::Quorvex::ICampaign> campaign,
                                                         std::string eventName);
        Platform::Task<Quorvex::CampaignResult> ShowRewardedVideoCampaign(std::string name, std::string eventName);
        Platform::Task<Quorvex::CampaignResult> ShowInterstitialCampaign(::Quorvex::InterstitialCampaign campaign,
                                                                         std::string eventName);
        Platform::Task<Quorvex::CampaignResult> ShowBannerCampaign(std::string name);
        Platform::Task<> Wait(double seconds);
        Platform::Task<Quorvex::CampaignResult> RunInAppCampaign(::Quorvex::InAppCampaign campaign);
        Platform::Task<Quorvex::CampaignResult> ShowCreative(const ::Quorvex::InAppCampaign& campaign,
                                                             const std::vector<Quorvex::ProductInfo>& products);
        Platform::Task<Quorvex::CampaignResult> ShowCustomScreen(const ::Quorvex::InAppCampaign& campaign,
                                                                 const std::vector<Quorvex::ProductInfo>& products);
        Platform::Task<Quorvex::CampaignResult> ShowTripleOfferScreen(std::vector<Quorvex::ProductInfo> products,
                                                                      Profile::BoosterType booster);
        Platform::Task<Quorvex::CampaignResult> ShowBoosterScreen(Quorvex::ProductInfo product);
        // The triple offer popup with these products; Cancel when no scene holds it.
        Platform::Task<Quorvex::OfferResult> TripleOffer(std::vector<Quorvex::ProductInfo> products);
        // The same booster for a rewarded video, after a declined offer.
        Platform::Task<> OfferFreePack(Profile::BoosterType booster);
        // Reports every purchase made through the purchase service to the SDK as the campaign's,
        // until the subscriptions go.
        std::vector<Platform::Subscription> TrackPurchasesFor(const std::string& campaignName);
        Platform::Task<> OnBannerDataLoaded(Ad::BannerAd& banner);
        void BannerLoadFailed(Ad::BannerAd& banner);
        void BannerImpression(Ad::BannerAd& banner);
        // Ends the pending banner wait, if any, with its answer.
        void EndBannerWait(bool shown);
        void ProfileChangedHandler(Profile::UserProfile& profile);
        void RemoveHandlers();

        AppService* _app = nullptr;
        ProfileService* _profile = nullptr;
        PurchaseService* _purchases = nullptr;
        Ad::AdService* _ads = nullptr;
        std::int32_t _totalInterstitialShown = 0;
        std::optional<Platform::TaskCompletionSource<bool>> _bannerToken;
        NetworkService* _networkService = nullptr;
        Platform::Subscription _reachabilityDisposer;
        Quorvex::ISplashScreens* _splashScreens = nullptr;

        Platform::Subscription _profileChanged;
        std::vector<Platform::Subscription> _bannerHandlers;
        std::vector<Platform::Subscription> _rewardedHandlers;
        std::vector<Platform::Subscription> _interstitialHandlers;
        Platform::Subscription _bannerDataLoaded;

        bool _sessionStarted = false;
        bool _firstSession = false;
        bool _isPlayingCampaign = false;

    public:
        // The catalogue: the products of the "externalPurchase" campaign, or none when the
        // SDK answers another campaign. Complete when it returns.
        Platform::Task<std::vector<Quorvex::ProductInfo>> RequestPurchases();

    private:
        // Grants a purchase the store finished outside any offer when the catalogue knows it;
        // one it does not know stays unconfirmed, so the store delivers it again.
        void SubscribeUntrackedPurchases();
        Platform::Task<> ExternalPurchaseFinishedHandler(Platform::Purchasing::StoreProduct product);

        Platform::Subscription _untrackedPurchases;
    };
}
