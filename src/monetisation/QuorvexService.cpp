#include "monetisation/QuorvexService.h"

#include "monetisation/AdService.h"
#include "monetisation/ISplashScreens.h"
#include "monetisation/InAppProductsParser.h"
#include "monetisation/PurchaseService.h"
#include "monetisation/QuorvexEvents.h"
#include "monetisation/QuorvexManager.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "services/AppService.h"
#include "services/BuildInfo.h"
#include "services/NetworkService.h"
#include "services/ProfileService.h"
#include "services/UserProfile.h"
#include "utilities/EnumExtensions.h"
#include "utilities/Exceptions.h"

#include <cmath>

namespace Korvane::Orlath
{
    using Profile::BoosterType;
    using Quorvex::CampaignResult;
    using Quorvex::QuorvexEvents;
    using ::Quorvex::CampaignType;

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

        const char* YesNo(bool value) { return value ? "True" : "False"; }

        std::string ClassNameOf(const ::Quorvex::ICampaign* campaign)
        {
            return campaign != nullptr ? std::string(campaign->ClassName()) : "null";
        }

        // "<what> load failed, id: <id>, status: <code>".
        std::string LoadFailure(const char* what, const Ad::BaseAd& unit)
        {
            return std::string(what) + " load failed, id: " + unit.Id() + ", status: " + std::to_string(unit.LatestError());
        }

        bool InEditor(const Platform::Component& owner)
        {
            const auto* application = owner.Root().TryResolve<Platform::Application>();
            return application != nullptr && application->IsEditor();
        }

        // Deactivates the object on every way out.
        struct Shown
        {
            Platform::SceneObject* Object;
            explicit Shown(Platform::SceneObject* object) : Object(object)
            {
                if (Object != nullptr)
                    Object->SetActive(true);
            }
            ~Shown()
            {
                if (Object != nullptr)
                    Object->SetActive(false);
            }
            Shown(const Shown&) = delete;
            Shown& operator=(const Shown&) = delete;
        };
    }

    QuorvexService::QuorvexService() = default;
    QuorvexService::~QuorvexService() = default;

    void QuorvexService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &QuorvexService::Construct);
    }

    void QuorvexService::Construct(AppService* app, ProfileService* profile, PurchaseService* purchases,
                                   Ad::AdService* ads, NetworkService* network, Quorvex::ISplashScreens* splashScreens)
    {
        _app = app;
        _profile = profile;
        _purchases = purchases;
        _ads = ads;
        _networkService = network;
        _splashScreens = splashScreens;
    }

    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> QuorvexService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<ProfileService, NetworkService, AppService>();
    }

    Platform::Task<> QuorvexService::InitializeAsync()
    {
        SubscribeUntrackedPurchases();
        QuorvexManager::isLoggingEnabled(Selvin::Core::BuildInfo::Type() == Selvin::Core::BuildType::Development);
        if (_profile != nullptr)
        {
            const auto& profile = _profile->Current();
            QuorvexManager::environment(profile.Environment());
            QuorvexManager::subscriptionStatus(::Quorvex::SubscriptionStatus::Inactive);
            QuorvexManager::inAppStatus(profile.InAppStatus());
        }
        QuorvexManager::Setup();
        QuorvexManager::TrackAppLaunch();
        QuorvexManager::Sync();
        if (Root().Resolve<Platform::Application>().Platform() == Platform::AppPlatform::IPhone)
        {
            const std::string folder = Root().Resolve<Platform::ResourceStore>().Folder().string();
            QuorvexManager::SetupConversionTracker(folder + "/revenue-per-country.json", folder + "/revenue-levels.json",
                                                   folder + "/currency-rates.json", folder + "/trial-conversion.json");
        }
        if (_profile != nullptr)
            _profileChanged = _profile->Current().OnProfileChanged().Subscribe(
                [this](Profile::UserProfile& profile) { ProfileChangedHandler(profile); });
        if (_networkService != nullptr)
            _reachabilityDisposer = _networkService->Reachability.Skip(1)
                                        .Where([](const NetworkService::NetworkState& state) {
                                            return state == NetworkService::NetworkState::Reachable;
                                        })
                                        .Subscribe([](const NetworkService::NetworkState&) { QuorvexManager::Sync(); });
        co_return;
    }

    void QuorvexService::ProfileChangedHandler(Profile::UserProfile& profile)
    {
        Log(std::string("ProfileChangedHandler NoAds:") + YesNo(profile.NoAds()) +
            ", InAppStatus:" + (profile.InAppStatus() == ::Quorvex::InAppStatus::Purchased ? "Purchased" : "NeverPurchased"));
        QuorvexManager::environment(profile.Environment());
        QuorvexManager::inAppStatus(profile.InAppStatus());
    }

    void QuorvexService::RemoveHandlers()
    {
        _bannerHandlers.clear();
        _rewardedHandlers.clear();
        _interstitialHandlers.clear();
        _bannerDataLoaded.Dispose();
    }

    void QuorvexService::Terminate()
    {
        _profileChanged.Dispose();
        _reachabilityDisposer.Dispose();
        _untrackedPurchases.Dispose();
        RemoveHandlers();
        EndBannerWait(false);
        Service::Terminate();
    }

    void QuorvexService::Sync() { QuorvexManager::Sync(); }

    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName)
    {
        Log("RequestCampaign: " + eventName);
        if (!_sessionStarted)
            LogError("Getting campaign before session start is bad idea.");
        auto campaign = QuorvexManager::CampaignFor(eventName);
        Log("RequestCampaign: " + eventName + ". Result: " + ClassNameOf(campaign.get()));
        if (_app != nullptr)
            _app->SetDisableFocusEvents(true);
        _isPlayingCampaign = true;
        std::exception_ptr failure;
        CampaignResult result = CampaignResult::None;
        try
        {
            result = co_await WhileAlive(Dispatch(std::move(campaign), eventName));
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        _isPlayingCampaign = false;
        if (_app != nullptr)
            _app->SetDisableFocusEvents(false);
        if (failure)
            std::rethrow_exception(failure);
        co_return result;
    }

    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName,
                                                                   Platform::CancellationToken ct)
    {
        if (ct.IsCancellationRequested())
            return Platform::FromCanceled<CampaignResult>();
        return RequestCampaign(eventName);
    }

    Platform::Task<CampaignResult> QuorvexService::Dispatch(std::shared_ptr<::Quorvex::ICampaign> campaign,
                                                            std::string eventName)
    {
        if (campaign == nullptr)
        {
            if (eventName == QuorvexEvents::BannerDefault && _ads != nullptr && _ads->BannerAd() != nullptr)
                _ads->BannerAd()->Hide();
            co_return CampaignResult::None;
        }
        if (auto* inApp = dynamic_cast<const ::Quorvex::InAppCampaign*>(campaign.get()))
            co_return co_await ShowInAppCampaign(*inApp);
        if (dynamic_cast<const ::Quorvex::BannerCampaign*>(campaign.get()) != nullptr)
            co_return co_await ShowBannerCampaign(campaign->name());
        if (dynamic_cast<const ::Quorvex::RewardedVideoCampaign*>(campaign.get()) != nullptr)
            co_return co_await ShowRewardedVideoCampaign(campaign->name(), eventName);
        if (auto* interstitial = dynamic_cast<const ::Quorvex::InterstitialCampaign*>(campaign.get()))
            co_return co_await ShowInterstitialCampaign(*interstitial, eventName);
        Log("Unexpected campaign type: " + ClassNameOf(campaign.get()));
        co_return CampaignResult::None;
    }

    Platform::Task<CampaignResult> QuorvexService::ShowInAppCampaign(const ::Quorvex::InAppCampaign&)
    {
        return Platform::FromResult(CampaignResult::None);
    }

    Platform::Task<> QuorvexService::Wait(double seconds)
    {
        // The SDK's times are outside input: nothing sensible is negative, endless or huge.
        const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, LongestSplashSeconds) : 0.0;
        co_await WhileAlive(Platform::Delay(static_cast<int>(std::lround(clamped * 1000))));
    }

    Platform::Task<CampaignResult> QuorvexService::ShowRewardedVideoCampaign(std::string name, std::string eventName)
    {
        Log("ShowRewardedVideoCampaign() name => " + name);
        _rewardedHandlers.clear();
        Ad::RewardedAd* unit = _ads != nullptr ? _ads->RewardedAd() : nullptr;
        if (unit != nullptr)
        {
            _rewardedHandlers.push_back(unit->OnLoadFailed.Subscribe([](Ad::BaseAd& ad) {
                QuorvexManager::TrackImpressionFailFor(CampaignType::RewardedVideo, LoadFailure("Rewarded video", ad));
            }));
            _rewardedHandlers.push_back(unit->OnLoaded.Subscribe([](Ad::BaseAd& ad) {
                QuorvexManager::TrackImpressionWithInfo(CampaignType::RewardedVideo, ad.GetImpressionInfo());
            }));
            _rewardedHandlers.push_back(unit->OnClicked.Subscribe(
                [](Ad::BaseAd&) { QuorvexManager::TrackClickFor(CampaignType::RewardedVideo); }));
        }
        if (_ads == nullptr)
            co_return CampaignResult::Failed;
        const Ad::AdResult shown = co_await WhileAlive(_ads->TryShowRewardedAdAsync(eventName));
        if (shown != Ad::AdResult::Showed)
            co_return CampaignResult::Failed;
        OnRewardedShowed.Raise();
        co_return CampaignResult::Showed;
    }

    Platform::Task<CampaignResult> QuorvexService::ShowInterstitialCampaign(::Quorvex::InterstitialCampaign campaign,
                                                                            std::string eventName)
    {
        Log("ShowInterstitialCampaign() name => " + campaign.name());
        _interstitialHandlers.clear();
        if (!InEditor(*this) && _totalInterstitialShown >= QuorvexManager::limits().interstitialsPerSession)
            co_return CampaignResult::Failed;
        Ad::InterstitialAd* unit = _ads != nullptr ? _ads->InterstitialAd() : nullptr;
        // Without a unit there is nothing to wait for.
        if (unit == nullptr)
            co_return CampaignResult::Failed;
        _interstitialHandlers.push_back(unit->OnLoadFailed.Subscribe([this](Ad::BaseAd& ad) {
            Log("OnInterstitialLoadFailedEvent " + ad.NetworkName());
            QuorvexManager::TrackImpressionFailFor(CampaignType::Interstitial, LoadFailure("Interstitial", ad));
        }));
        _interstitialHandlers.push_back(unit->OnDisplayed.Subscribe([this](Ad::BaseAd& ad) {
            Log("OnInterstitialDisplayedEvent " + ad.NetworkName());
            QuorvexManager::TrackImpressionWithInfo(CampaignType::Interstitial, ad.GetImpressionInfo());
        }));
        _interstitialHandlers.push_back(unit->OnClicked.Subscribe([this](Ad::BaseAd& ad) {
            Log("OnInterstitialClickedEvent " + ad.NetworkName());
            QuorvexManager::TrackClickFor(CampaignType::Interstitial);
        }));

        const auto& splash = campaign.splashscreen;
        Ad::AdResult shown = Ad::AdResult::Failed;
        switch (splash.type)
        {
        case ::Quorvex::SplashscreenType::No:
            if (unit->IsLoaded())
                shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
            else
                unit->LoadNext();
            break;
        case ::Quorvex::SplashscreenType::Popup:
        {
            unit->LoadNext();
            double remaining = splash.timeout;
            bool loaded = false;
            while (remaining > 0 && !(loaded = unit->IsLoaded()))
            {
                co_await Wait(1);
                remaining -= 1;
            }
            if (!loaded)
                break;
            if (Platform::SceneObject* popup = _splashScreens ? _splashScreens->SplashScreenPopup() : nullptr)
            {
                Shown up(popup);
                co_await Wait(splash.exactTime);
            }
            shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
            break;
        }
        case ::Quorvex::SplashscreenType::LoaderSplash:
        {
            Shown loader(_splashScreens ? _splashScreens->SplashScreenLoader() : nullptr);
            co_await Wait(splash.minTime);
            if (unit->IsLoaded())
            {
                shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
                break;
            }
            unit->LoadNext();
            for (double remaining = splash.maxTime - splash.minTime; remaining > 0; remaining -= 1)
            {
                if (unit->IsLoaded())
                {
                    shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
                    break;
                }
                co_await Wait(1);
            }
            break;
        }
        default: break;
        }
        if (shown != Ad::AdResult::Showed)
            co_return CampaignResult::Failed;
        ++_totalInterstitialShown;
        OnInterstitialShowed.Raise();
        co_return CampaignResult::Showed;
    }

    Platform::Task<CampaignResult> QuorvexService::ShowBannerCampaign(std::string name)
    {
        Log("ShowBannerCampaign() name => " + name);
        _bannerHandlers.clear();
        Ad::BannerAd* banner = _ads != nullptr ? _ads->BannerAd() : nullptr;
        if (banner == nullptr)
            co_return CampaignResult::Failed;
        _bannerHandlers.push_back(banner->OnBannerHide.Subscribe([this](Ad::BannerAd&) { _bannerHandlers.clear(); }));
        _bannerHandlers.push_back(banner->OnBannerLoadFailed.Subscribe([this](Ad::BannerAd& ad) { BannerLoadFailed(ad); }));
        _bannerHandlers.push_back(banner->OnBannerLoaded.Subscribe([this](Ad::BannerAd& ad) { BannerImpression(ad); }));
        _bannerHandlers.push_back(banner->OnBannerClicked.Subscribe([this](Ad::BannerAd&) {
            Log("TrackClickFor(Banner)");
            QuorvexManager::TrackClickFor(CampaignType::Banner);
        }));

        if (banner->IsLoaded())
        {
            Log("Banner loaded");
            if (!banner->IsShown())
            {
                Log("Trying to show the banner...");
                co_await WhileAlive(banner->Show());
                BannerImpression(*banner);
            }
        }
        else
        {
            Log("Banner not loaded");
            // One wait at a time: the one it replaces ends without a banner.
            EndBannerWait(false);
            Platform::TaskCompletionSource<bool> token;
            _bannerToken = token;
            _bannerDataLoaded = banner->OnAdLoaded.Subscribe(
                [this, banner](Ad::BaseAd&) { OnBannerDataLoaded(*banner).Forget(); });
            // A run that gives up ends the wait too; a later run still finds the handler above.
            _bannerHandlers.push_back(banner->OnLoadRunFailed.Subscribe([this](Ad::BaseAd&) { EndBannerWait(false); }));
            Log("Trying to load the banner...");
            banner->LoadNext();
            co_await WhileAlive(token.GetTask());
        }
        co_return banner->IsShown() ? CampaignResult::Showed : CampaignResult::Failed;
    }

    Platform::Task<> QuorvexService::OnBannerDataLoaded(Ad::BannerAd& banner)
    {
        Log("OnBannerDataLoaded(" + banner.Id() + ")");
        _bannerDataLoaded.Dispose();
        co_await WhileAlive(banner.Show());
        BannerImpression(banner);
        EndBannerWait(true);
    }

    void QuorvexService::BannerLoadFailed(Ad::BannerAd& banner)
    {
        const std::string message = LoadFailure("Banner", banner);
        Log(message);
        QuorvexManager::TrackImpressionFailFor(CampaignType::Banner, message);
        EndBannerWait(false);
    }

    void QuorvexService::BannerImpression(Ad::BannerAd& banner)
    {
        if (!banner.IsShown())
            return;
        Log(std::string("NoAds:") + YesNo(_profile != nullptr && _profile->Current().NoAds()));
        Log("TrackImpressionWithInfo(Banner, " + banner.Id() + ")");
        QuorvexManager::TrackImpressionWithInfo(CampaignType::Banner, banner.GetImpressionInfo());
    }

    void QuorvexService::EndBannerWait(bool shown)
    {
        if (!_bannerToken)
            return;
        // Cleared first: the waiter resumes inline and may start the next wait.
        auto token = std::move(*_bannerToken);
        _bannerToken.reset();
        token.TrySetResult(shown);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestSessionStartCampaign()
    {
        Log(std::string("RequestSessionStartCampaign called. IsAlreadyStarted: ") + YesNo(_sessionStarted));
        if (_sessionStarted)
            return Platform::FromResult(CampaignResult::None);
        _sessionStarted = true;
        auto& prefs = Root().Resolve<Platform::Preferences>().Store();
        _firstSession = !prefs.HasKey(FirstSessionKey);
        Log(std::string("First Session: ") + YesNo(_firstSession));
        if (_firstSession)
        {
            Log("We need to start sending sessionStart event only after first session");
            prefs.SetInt(FirstSessionKey, 1);
            return Platform::FromResult(CampaignResult::None);
        }
        return RequestCampaign(QuorvexEvents::SessionStart);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestLastBoosterCampaign(BoosterType booster)
    {
        return RequestCampaign(BoosterEvent(booster, QuorvexEvents::LastShuffle, QuorvexEvents::LastSwitch,
                                            QuorvexEvents::LastBomb, QuorvexEvents::LastUndo));
    }

    Platform::Task<CampaignResult> QuorvexService::RequestNoBoosterCampaign(BoosterType booster)
    {
        return RequestCampaign(BoosterEvent(booster, QuorvexEvents::NoShuffles, QuorvexEvents::NoSwitches,
                                            QuorvexEvents::NoBombs, QuorvexEvents::NoUndo));
    }

    Platform::Task<CampaignResult> QuorvexService::RequestBoosterForFreeCampaign(BoosterType booster,
                                                                                 Platform::CancellationToken ct)
    {
        return RequestCampaign(BoosterEvent(booster, QuorvexEvents::ShuffleRewarded, QuorvexEvents::SwitchRewarded,
                                            QuorvexEvents::BombRewarded, QuorvexEvents::UndoRewarded),
                               ct);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestQteCampaign(std::optional<BoosterType> booster)
    {
        if (!booster)
            return RequestCampaign(QuorvexEvents::QteIce);
        return RequestCampaign(BoosterEvent(*booster, QuorvexEvents::QteShuffle, QuorvexEvents::QteSwitch,
                                            QuorvexEvents::QteBomb, QuorvexEvents::QteUndo));
    }

    Platform::Task<std::vector<Quorvex::ProductInfo>> QuorvexService::RequestPurchases()
    {
        Log("RequestPurchases called");
        const auto campaign = QuorvexManager::CampaignFor("externalPurchase");
        const auto* external = dynamic_cast<const ::Quorvex::ExternalInAppCampaign*>(campaign.get());
        if (external == nullptr)
        {
            LogError("Unexpected campaign type " + (campaign ? std::string(campaign->ClassName()) : std::string("null")) +
                     " for event externalPurchase");
            return Platform::FromResult(std::vector<Quorvex::ProductInfo>{});
        }
        Log("Getting products from ExternalInAppCampaign");
        auto products = Quorvex::Tools::InAppProductsParser::ToProducts(external->products);
        if (products.size() != external->products.size())
            LogError("Count of products in campaign " + std::to_string(external->products.size()) +
                     " doesn't equal to count of parsed " + std::to_string(products.size()));
        Log("Got products from ExternalInAppCampaign. count: " + std::to_string(products.size()));
        return Platform::FromResult(std::move(products));
    }

    void QuorvexService::SubscribeUntrackedPurchases()
    {
        if (_purchases == nullptr && Container() != nullptr)
            _purchases = Container()->TryResolve<PurchaseService>();
        if (_purchases != nullptr)
            _untrackedPurchases = _purchases->OnUntrackedPurchaseFinished().Subscribe(
                [this](const Platform::Purchasing::StoreProduct& product) {
                    ExternalPurchaseFinishedHandler(product).Forget();
                });
    }

    Platform::Task<> QuorvexService::ExternalPurchaseFinishedHandler(Platform::Purchasing::StoreProduct product)
    {
        const std::string& id = product.definition.id;
        const std::string type = Korvane::Utilities::EnumExtensions::ToString(product.definition.type);
        Log("ExternalPurchaseFinishedHandler: " + id + " " + type);
        const auto products = co_await WhileAlive(RequestPurchases());
        const auto found = std::ranges::find(products, id, &Quorvex::ProductInfo::Id);
        if (found == products.end())
        {
            LogError("There is external purchase " + id + " (" + type +
                     ") happened but Quorvex doesn't have information about it in ExternalInAppCampaign");
            co_return;
        }
        QuorvexManager::TrackImpression(::Quorvex::CampaignType::External);
        if (product.definition.type == Platform::Purchasing::StoreProductType::NonConsumable)
            QuorvexManager::SavePurchasedProduct(id);
        _purchases->ApplyPurchase(*found, product);
    }
}
