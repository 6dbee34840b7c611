/*
 * Asks the Quorvex SDK which campaign belongs to a named event, runs it as an ad or an in-app
 * offer, and reports impressions, clicks and purchases back. The session-start, booster and Qte
 * requests choose an event name and go through RequestCampaign, whose Dispatch picks a runner by
 * the campaign's class. In-app campaigns then branch on their screen type and on the shape of
 * their products. Injection has to come before InitializeAsync, which configures the SDK from the
 * profile and subscribes to profile, network and purchase events; Terminate drops those
 * subscriptions and ends a pending banner wait.
 */
#include "monetisation/QuorvexService.h"

#include "monetisation/AdService.h"
#include "monetisation/ISplashScreens.h"
#include "monetisation/InAppProductsParser.h"
#include "monetisation/PurchaseService.h"
#include "monetisation/QuorvexEvents.h"
#include "monetisation/QuorvexManager.h"
#include "platform/async/Scheduler.h"
#include "platform/async/WhenAll.h"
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
#include "utilities/StringExtensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Korvane::Orlath
{
    using Profile::BoosterType;
    using Quorvex::CampaignResult;
    using ::Quorvex::CampaignType;
    using Quorvex::QuorvexEvents;

    namespace
    {
        // Picks one of the caller's four event names by booster, so Bomb gives the third name. The
        // names share one type, so arguments in the wrong order still compile: keep shuffle,
        // switch, bomb, undo.
        const char* BoosterEvent(BoosterType booster, const char* shuffle, const char* switchEvent, const char* bomb,
                                 const char* undo)
        {
            switch (booster)
            {
            case BoosterType::Shuffle:
                return shuffle;
            case BoosterType::Switch:
                return switchEvent;
            case BoosterType::Bomb:
                return bomb;
            case BoosterType::Undo:
                return undo;
            }
            // Reached only by a value that is none of the four enumerators, such as one cast from
            // an integer. The switch has no default, which lets a compiler warn when an enumerator
            // is added without a case.
            throw Korvane::Utilities::ArgumentException("Unexpected booster type " +
                                                        Korvane::Utilities::EnumExtensions::ToString(booster));
        }

        const char* YesNo(bool value)
        {
            return value ? "True" : "False";
        }

        // Gives "null" for a missing campaign, so callers can log the result of CampaignFor before
        // testing it.
        std::string ClassNameOf(const ::Quorvex::ICampaign* campaign)
        {
            return campaign != nullptr ? std::string(campaign->ClassName()) : "null";
        }

        // "<what> load failed, id: <id>, status: <code>".
        std::string LoadFailure(const char* what, const Ad::BaseAd& unit)
        {
            return std::string(what) + " load failed, id: " + unit.Id() +
                   ", status: " + std::to_string(unit.LatestError());
        }

        bool InEditor(const Platform::Component& owner)
        {
            // An Application that can't be resolved counts as not being the editor, so the limits
            // and screens of a real run then apply.
            const auto* application = owner.Root().TryResolve<Platform::Application>();
            return application != nullptr && application->IsEditor();
        }

        // Deactivates the object on every way out.
        struct Shown
        {
            Platform::SceneObject* Object;
            // A null object is accepted and makes the guard do nothing, so callers can pass a
            // splash screen that may be missing.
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
            // A copy's destructor would deactivate the object while the first guard still needs it
            // active.
            Shown(const Shown&) = delete;
            Shown& operator=(const Shown&) = delete;
        };
    }

    QuorvexService::QuorvexService() = default;
    QuorvexService::~QuorvexService() = default;

    void QuorvexService::InjectDependencies(Platform::DiContainer& container)
    {
        // The base class gets its dependencies before this class gets its own.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &QuorvexService::Construct);
    }

    // A pointer left null switches off the matching feature instead of failing: without _ads, for
    // instance, the rewarded, interstitial and banner runners return Failed. _purchases gets a
    // second chance in SubscribeUntrackedPurchases.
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
        // Names three of the injected dependencies. Purchases, ads and splash screens are not
        // listed, so the code that uses them has to cope with their absence.
        return Korvane::Utilities::Services::RequireServices<ProfileService, NetworkService, AppService>();
    }

    Platform::Task<> QuorvexService::InitializeAsync()
    {
        SubscribeUntrackedPurchases();
        QuorvexManager::isLoggingEnabled(Selvin::Core::BuildInfo::Type() == Selvin::Core::BuildType::Development);
        if (_profile != nullptr)
        {
            // These values go in before Setup and TrackAppLaunch, so the SDK already has them when
            // the launch is reported. The subscription status is a fixed Inactive; only the
            // environment and the in-app status follow the profile.
            const auto& profile = _profile->Current();
            QuorvexManager::environment(profile.Environment());
            QuorvexManager::subscriptionStatus(::Quorvex::SubscriptionStatus::Inactive);
            QuorvexManager::inAppStatus(profile.InAppStatus());
        }
        QuorvexManager::Setup();
        QuorvexManager::TrackAppLaunch();
        QuorvexManager::Sync();
        // Only an iPhone run sets up the conversion tracker, which is given the paths of four JSON
        // files in the resource folder.
        if (Root().Resolve<Platform::Application>().Platform() == Platform::AppPlatform::IPhone)
        {
            const std::string folder = Root().Resolve<Platform::ResourceStore>().Folder().string();
            QuorvexManager::SetupConversionTracker(folder + "/revenue-per-country.json",
                                                   folder + "/revenue-levels.json", folder + "/currency-rates.json",
                                                   folder + "/trial-conversion.json");
        }
        // The current profile was already passed on above; this covers the changes that come
        // later.
        if (_profile != nullptr)
            _profileChanged = _profile->Current().OnProfileChanged().Subscribe(
                [this](Profile::UserProfile& profile) { ProfileChangedHandler(profile); });
        // Skip(1) drops the first state delivered, as Sync has just run above. After that, each
        // Reachable state starts another Sync, and the other states are filtered out.
        if (_networkService != nullptr)
            _reachabilityDisposer = _networkService->Reachability.Skip(1)
                                        .Where([](const NetworkService::NetworkState& state) {
                                            return state == NetworkService::NetworkState::Reachable;
                                        })
                                        .Subscribe([](const NetworkService::NetworkState&) { QuorvexManager::Sync(); });
        co_return;
    }

    // Sends the environment and in-app status again after a profile change. NoAds is only logged,
    // and the subscription status stays as InitializeAsync set it.
    void QuorvexService::ProfileChangedHandler(Profile::UserProfile& profile)
    {
        Log(std::string("ProfileChangedHandler NoAds:") + YesNo(profile.NoAds()) + ", InAppStatus:" +
            (profile.InAppStatus() == ::Quorvex::InAppStatus::Purchased ? "Purchased" : "NeverPurchased"));
        QuorvexManager::environment(profile.Environment());
        QuorvexManager::inAppStatus(profile.InAppStatus());
    }

    // Dropping the Subscription objects is what ends the ad callbacks. A pending banner wait is
    // not completed here; Terminate does that separately.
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
        // Comes after RemoveHandlers: with the banner events gone, none of them can complete the
        // wait any more, so it has to be ended by hand.
        EndBannerWait(false);
        Service::Terminate();
    }

    void QuorvexService::Sync()
    {
        QuorvexManager::Sync();
    }

    // The common path for campaigns that are played. It asks the SDK for the campaign, marks it as
    // playing with focus events switched off, runs it through Dispatch and undoes both marks
    // whatever the outcome.
    Platform::Task<CampaignResult> QuorvexService::RequestCampaign(const std::string& eventName)
    {
        Log("RequestCampaign: " + eventName);
        // Only logs: the campaign is still requested and run.
        if (!_sessionStarted)
            LogError("Getting campaign before session start is bad idea.");
        auto campaign = QuorvexManager::CampaignFor(eventName);
        Log("RequestCampaign: " + eventName + ". Result: " + ClassNameOf(campaign.get()));
        // Focus events stay off from here until the campaign has ended or thrown. Leaving between
        // this call and the matching one below would keep them off.
        if (_app != nullptr)
            _app->SetDisableFocusEvents(true);
        _isPlayingCampaign = true;
        // An exception is held here until the playing flag and the focus events are restored, then
        // rethrown unchanged. One clean-up thus serves both the normal and the failing path.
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
        // The token is looked at once, before the SDK is asked for a campaign. Cancelling it later
        // does not stop a campaign that is already running.
        if (ct.IsCancellationRequested())
            return Platform::FromCanceled<CampaignResult>();
        return RequestCampaign(eventName);
    }

    // Both parameters are taken by value because this is a coroutine: its frame then owns the
    // event name and a share of the campaign across every suspension. The casts are tried in order
    // and the first that fits decides the runner.
    Platform::Task<CampaignResult> QuorvexService::Dispatch(std::shared_ptr<::Quorvex::ICampaign> campaign,
                                                            std::string eventName)
    {
        if (campaign == nullptr)
        {
            // No campaign for the default banner event means that no banner should be up, so the
            // current one is hidden. For other events a missing campaign changes nothing.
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
        // A campaign class without a runner is logged and ends as None, not as Failed and not with
        // an exception.
        Log("Unexpected campaign type: " + ClassNameOf(campaign.get()));
        co_return CampaignResult::None;
    }

    // Turns seconds into a delay that ends with the service: 1.25 becomes 1250 ms, and -1 becomes
    // 0. NaN and infinity also become 0, not the longest wait; std::clamp alone would let NaN
    // through to lround.
    Platform::Task<> QuorvexService::Wait(double seconds)
    {
        // The SDK's times are outside input: nothing sensible is negative, endless or huge.
        const double clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0, LongestSplashSeconds) : 0.0;
        // The clamp comes before the multiplication, so LongestSplashSeconds also bounds the value
        // converted to int.
        co_await WhileAlive(Platform::Delay(static_cast<int>(std::lround(clamped * 1000))));
    }

    // Shows a rewarded ad and tracks it through events of the ad unit. The subscriptions stay
    // after the run returns and are replaced by the next run or dropped by RemoveHandlers.
    Platform::Task<CampaignResult> QuorvexService::ShowRewardedVideoCampaign(std::string name, std::string eventName)
    {
        Log("ShowRewardedVideoCampaign() name => " + name);
        // Without this, a second run would add to the handlers of the first, and one click would
        // be tracked twice.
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
        // Tests the service and not the unit: with a service but no unit, the ad is still
        // attempted, just without tracking.
        if (_ads == nullptr)
            co_return CampaignResult::Failed;
        const Ad::AdResult shown = co_await WhileAlive(_ads->TryShowRewardedAdAsync(eventName));
        if (shown != Ad::AdResult::Showed)
            co_return CampaignResult::Failed;
        // Raised only for an ad that was really shown, and before the caller gets the result.
        OnRewardedShowed.Raise();
        co_return CampaignResult::Showed;
    }

    // Takes the campaign by value because its splash settings are read between awaits. The splash
    // type decides how long to wait for an ad and what is on screen meanwhile.
    Platform::Task<CampaignResult> QuorvexService::ShowInterstitialCampaign(::Quorvex::InterstitialCampaign campaign,
                                                                            std::string eventName)
    {
        Log("ShowInterstitialCampaign() name => " + campaign.name());
        _interstitialHandlers.clear();
        // With a limit of 3, the count is 3 after three shown ads, and the fourth request fails
        // here. The editor is exempt, and attempts that showed nothing don't count.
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

        // Refers into the campaign copy in this coroutine's frame, so it stays valid across the
        // awaits below.
        const auto& splash = campaign.splashscreen;
        // Starts as Failed, so a case that leaves without trying to show an ad ends as a failed
        // campaign.
        Ad::AdResult shown = Ad::AdResult::Failed;
        switch (splash.type)
        {
        // Never waits: an ad that is ready is shown, otherwise a load is started and this request
        // fails. The load can serve a later request.
        case ::Quorvex::SplashscreenType::No:
            if (unit->IsLoaded())
                shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
            else
                unit->LoadNext();
            break;
        // Loads first with nothing on screen, then shows the popup for its exact time, then the
        // ad.
        case ::Quorvex::SplashscreenType::Popup:
        {
            unit->LoadNext();
            double remaining = splash.timeout;
            bool loaded = false;
            // Polls about once a second. A timeout of 3 gives checks at about 0, 1 and 2 seconds,
            // then gives up after the third wait. With a timeout of 0 the condition stops before
            // IsLoaded is asked, and loaded stays false.
            while (remaining > 0 && !(loaded = unit->IsLoaded()))
            {
                co_await Wait(1);
                remaining -= 1;
            }
            // Leaves the switch, not a loop, with shown still Failed.
            if (!loaded)
                break;
            // Without a popup the exactTime wait is skipped as well, and the ad follows at once.
            if (Platform::SceneObject* popup = _splashScreens ? _splashScreens->SplashScreenPopup() : nullptr)
            {
                // The guard's scope ends before the ad is requested, so the popup is already gone
                // when the ad appears.
                Shown up(popup);
                co_await Wait(splash.exactTime);
            }
            shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
            break;
        }
        case ::Quorvex::SplashscreenType::LoaderSplash:
        {
            // Unlike the popup, the loader stays up until this case is left, including while the
            // ad is being shown. A missing loader leaves the timing unchanged.
            Shown loader(_splashScreens ? _splashScreens->SplashScreenLoader() : nullptr);
            // The loader stays for at least minTime, even when an ad is ready from the start.
            co_await Wait(splash.minTime);
            if (unit->IsLoaded())
            {
                shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
                break;
            }
            unit->LoadNext();
            // What is left of maxTime after the first wait. With minTime 2 and maxTime 5,
            // remaining runs 3, 2, 1, so the ad is checked at about 2, 3 and 4 seconds, and the
            // loader goes at about 5 if none came.
            for (double remaining = splash.maxTime - splash.minTime; remaining > 0; remaining -= 1)
            {
                if (unit->IsLoaded())
                {
                    shown = co_await WhileAlive(_ads->TryShowInterAdAsync(eventName));
                    // Leaves only the for loop; the break after the loop leaves the switch.
                    break;
                }
                co_await Wait(1);
            }
            break;
        }
        default:
            break;
        }
        if (shown != Ad::AdResult::Showed)
            co_return CampaignResult::Failed;
        // The only place the session count grows, so it is also what the limit at the top of this
        // method measures.
        ++_totalInterstitialShown;
        OnInterstitialShowed.Raise();
        co_return CampaignResult::Showed;
    }

    // Returns once the banner is shown or the attempt has ended. A loaded banner is shown
    // directly. Otherwise the run starts a load and waits on _bannerToken, which
    // OnBannerDataLoaded, a failed load, a newer wait or Terminate completes.
    Platform::Task<CampaignResult> QuorvexService::ShowBannerCampaign(std::string name)
    {
        Log("ShowBannerCampaign() name => " + name);
        _bannerHandlers.clear();
        Ad::BannerAd* banner = _ads != nullptr ? _ads->BannerAd() : nullptr;
        if (banner == nullptr)
            co_return CampaignResult::Failed;
        // Hiding the banner ends its tracking: the whole list goes, this subscription included.
        // _bannerDataLoaded is held apart from the list and is not touched.
        _bannerHandlers.push_back(banner->OnBannerHide.Subscribe([this](Ad::BannerAd&) { _bannerHandlers.clear(); }));
        _bannerHandlers.push_back(
            banner->OnBannerLoadFailed.Subscribe([this](Ad::BannerAd& ad) { BannerLoadFailed(ad); }));
        _bannerHandlers.push_back(banner->OnBannerLoaded.Subscribe([this](Ad::BannerAd& ad) { BannerImpression(ad); }));
        _bannerHandlers.push_back(banner->OnBannerClicked.Subscribe([this](Ad::BannerAd&) {
            Log("TrackClickFor(Banner)");
            QuorvexManager::TrackClickFor(CampaignType::Banner);
        }));

        if (banner->IsLoaded())
        {
            Log("Banner loaded");
            // A banner that is already up is left alone and no impression is added for it here.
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
            // The local and the member have to share one completion state: EndBannerWait completes
            // the member's copy and resets it, while this run awaits the task of its own copy.
            Platform::TaskCompletionSource<bool> token;
            _bannerToken = token;
            // Kept outside _bannerHandlers, so clearing that list on hide or at the next banner
            // campaign does not remove it. Assigning it again replaces the handler of an earlier
            // wait.
            _bannerDataLoaded =
                banner->OnAdLoaded.Subscribe([this, banner](Ad::BaseAd&) { OnBannerDataLoaded(*banner).Forget(); });
            // A run that gives up ends the wait too; a later run still finds the handler above.
            _bannerHandlers.push_back(banner->OnLoadRunFailed.Subscribe([this](Ad::BaseAd&) { EndBannerWait(false); }));
            Log("Trying to load the banner...");
            // Comes after the subscriptions, so a load that finishes or fails at once still finds
            // its handlers and ends the wait.
            banner->LoadNext();
            // The bool in the token is not read. Whatever ended the wait, the banner itself is
            // asked below whether it is shown.
            co_await WhileAlive(token.GetTask());
        }
        co_return banner->IsShown() ? CampaignResult::Showed : CampaignResult::Failed;
    }

    // Finishes a wait begun by ShowBannerCampaign: shows the loaded banner, tracks it, then
    // releases the waiting run. The event handler starts it without awaiting it.
    Platform::Task<> QuorvexService::OnBannerDataLoaded(Ad::BannerAd& banner)
    {
        Log("OnBannerDataLoaded(" + banner.Id() + ")");
        // One use only: without this, each later load of the banner would run the show step again.
        _bannerDataLoaded.Dispose();
        co_await WhileAlive(banner.Show());
        BannerImpression(banner);
        // Last, because the waiting run resumes inline and reads IsShown, so Show has to be
        // finished by then.
        EndBannerWait(true);
    }

    // Sends the same text to the log and to the SDK, then releases a waiting run. With no wait
    // pending, the last call does nothing.
    void QuorvexService::BannerLoadFailed(Ad::BannerAd& banner)
    {
        const std::string message = LoadFailure("Banner", banner);
        Log(message);
        QuorvexManager::TrackImpressionFailFor(CampaignType::Banner, message);
        EndBannerWait(false);
    }

    void QuorvexService::BannerImpression(Ad::BannerAd& banner)
    {
        // A banner can finish loading while it is not on screen. That is not an impression, so
        // callers need not check first.
        if (!banner.IsShown())
            return;
        Log(std::string("NoAds:") + YesNo(_profile != nullptr && _profile->Current().NoAds()));
        Log("TrackImpressionWithInfo(Banner, " + banner.Id() + ")");
        QuorvexManager::TrackImpressionWithInfo(CampaignType::Banner, banner.GetImpressionInfo());
    }

    void QuorvexService::EndBannerWait(bool shown)
    {
        // Makes a second call harmless, so every path that may end the wait can call this without
        // asking whether another was faster.
        if (!_bannerToken)
            return;
        // Cleared first: the waiter resumes inline and may start the next wait.
        auto token = std::move(*_bannerToken);
        _bannerToken.reset();
        token.TrySetResult(shown);
    }

    // Runs the session-start campaign at most once per service object, and not in the first
    // session on a device. The early exits return a completed task holding None.
    Platform::Task<CampaignResult> QuorvexService::RequestSessionStartCampaign()
    {
        Log(std::string("RequestSessionStartCampaign called. IsAlreadyStarted: ") + YesNo(_sessionStarted));
        if (_sessionStarted)
            return Platform::FromResult(CampaignResult::None);
        // Set before the first-session check, so a first session counts as started too. Later
        // requests then don't log the warning in RequestCampaign, and a second call here returns
        // None.
        _sessionStarted = true;
        auto& prefs = Root().Resolve<Platform::Preferences>().Store();
        // The presence of the key decides, not its value. On the first launch it is absent, so 1
        // is stored and no campaign is asked for; on the next launch it is found and SessionStart
        // is requested.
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

    // This and the other booster requests are plain functions, not coroutines, so an unexpected
    // booster throws from the call itself and not from the returned task.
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

    // The event name is worked out before the token is looked at, so an unexpected booster throws
    // even when ct is already cancelled.
    Platform::Task<CampaignResult> QuorvexService::RequestBoosterForFreeCampaign(BoosterType booster,
                                                                                 Platform::CancellationToken ct)
    {
        return RequestCampaign(BoosterEvent(booster, QuorvexEvents::ShuffleRewarded, QuorvexEvents::SwitchRewarded,
                                            QuorvexEvents::BombRewarded, QuorvexEvents::UndoRewarded),
                               ct);
    }

    Platform::Task<CampaignResult> QuorvexService::RequestQteCampaign(std::optional<BoosterType> booster)
    {
        // No booster is a valid case with its own event, not an error.
        if (!booster)
            return RequestCampaign(QuorvexEvents::QteIce);
        return RequestCampaign(BoosterEvent(*booster, QuorvexEvents::QteShuffle, QuorvexEvents::QteSwitch,
                                            QuorvexEvents::QteBomb, QuorvexEvents::QteUndo));
    }

    // Asks the SDK directly instead of through RequestCampaign, as nothing is played: focus events
    // and the playing flag stay untouched. The work is done before it returns, so the task is
    // already complete.
    Platform::Task<std::vector<Quorvex::ProductInfo>> QuorvexService::RequestPurchases()
    {
        Log("RequestPurchases called");
        const auto campaign = QuorvexManager::CampaignFor("externalPurchase");
        const auto* external = dynamic_cast<const ::Quorvex::ExternalInAppCampaign*>(campaign.get());
        // The cast gives null both for a missing campaign and for one of another class, so this
        // single test covers both. Callers get an empty list, not an exception.
        if (external == nullptr)
        {
            LogError("Unexpected campaign type " +
                     (campaign ? std::string(campaign->ClassName()) : std::string("null")) +
                     " for event externalPurchase");
            return Platform::FromResult(std::vector<Quorvex::ProductInfo>{});
        }
        Log("Getting products from ExternalInAppCampaign");
        auto products = Quorvex::Tools::InAppProductsParser::ToProducts(external->products);
        // A mismatch is only logged. If 3 products are listed and 2 can be parsed, the 2 are still
        // returned.
        if (products.size() != external->products.size())
            LogError("Count of products in campaign " + std::to_string(external->products.size()) +
                     " doesn't equal to count of parsed " + std::to_string(products.size()));
        Log("Got products from ExternalInAppCampaign. count: " + std::to_string(products.size()));
        return Platform::FromResult(std::move(products));
    }

    // Looks PurchaseService up in the container when it was not injected, and stores it for the
    // in-app campaigns as well. If there is still none, nothing is subscribed.
    void QuorvexService::SubscribeUntrackedPurchases()
    {
        if (_purchases == nullptr && Container() != nullptr)
            _purchases = Container()->TryResolve<PurchaseService>();
        if (_purchases != nullptr)
            _untrackedPurchases = _purchases->OnUntrackedPurchaseFinished().Subscribe(
                [this](const Platform::Purchasing::StoreProduct& product) {
                    // The event can't await, so the coroutine is started and left to run by
                    // itself.
                    ExternalPurchaseFinishedHandler(product).Forget();
                });
    }

    // Handles a finished purchase that the service reports as untracked: finds its product in the
    // external campaign, tracks it and applies it. The product is taken by value because the
    // coroutine uses it after the event has returned.
    Platform::Task<> QuorvexService::ExternalPurchaseFinishedHandler(Platform::Purchasing::StoreProduct product)
    {
        const std::string& id = product.definition.id;
        const std::string type = Korvane::Utilities::EnumExtensions::ToString(product.definition.type);
        Log("ExternalPurchaseFinishedHandler: " + id + " " + type);
        const auto products = co_await WhileAlive(RequestPurchases());
        const auto found = std::ranges::find(products, id, &Quorvex::ProductInfo::Id);
        // A product the campaign doesn't list is logged and goes no further: no impression, no
        // saving and no applying.
        if (found == products.end())
        {
            LogError("There is external purchase " + id + " (" + type +
                     ") happened but Quorvex doesn't have information about it in ExternalInAppCampaign");
            co_return;
        }
        QuorvexManager::TrackImpression(::Quorvex::CampaignType::External);
        // Only NonConsumable products are saved here; TrackPurchasesFor uses a wider test,
        // anything but Consumable.
        if (product.definition.type == Platform::Purchasing::StoreProductType::NonConsumable)
            QuorvexManager::SavePurchasedProduct(id);
        // _purchases can't be null here, as this handler is subscribed only through it. found
        // points into products, which lives until the coroutine ends.
        _purchases->ApplyPurchase(*found, product);
    }
}

namespace Korvane::Orlath
{
    using Quorvex::OfferResult;
    using Quorvex::ProductInfo;
    using Quorvex::ProductKind;

    namespace
    {
        constexpr double CreativeTimeout = 3.0;
        constexpr const char* HasSubscriptionKey = "hasSubscription";

        std::string ScreenTypeName(::Quorvex::ScreenType type)
        {
            switch (type)
            {
            case ::Quorvex::ScreenType::Custom:
                return "Custom";
            case ::Quorvex::ScreenType::Creative:
                return "Creative";
            }
            // A value without a name is given as its number, such as "7", so a log of an
            // unexpected screen still tells which one came.
            return std::to_string(static_cast<std::int32_t>(type));
        }

        // A flag of the SDK's screen attributes: a bool, a number, or "true"/"false" text.
        bool AttributeAsBool(const ::Quorvex::Object& value)
        {
            // Each As call gives null when the value holds another kind, so the first that fits
            // decides. The number 2 is true and the text "TRUE" is true, but the text "1" is
            // false, as is a value of none of these kinds.
            if (const bool* flag = value.AsBool())
                return *flag;
            if (const std::int64_t* number = value.AsInteger())
                return *number != 0;
            if (const double* number = value.AsDouble())
                return *number != 0;
            if (const std::string* text = value.AsString())
                return Korvane::Utilities::StringExtensions::EqualsIgnoreCase(*text, "true");
            return false;
        }

        // The decimal price the store gives as text, as a number; none when it is not one.
        std::optional<double> PriceOf(const std::string& text)
        {
            double value = 0;
            // from_chars ignores the locale and stops at the first character that doesn't fit.
            // "4.99" is accepted, while "4,99" and "4.99 USD" stop early and fail the end test;
            // empty text gives an error. It also reads "inf" and "nan", which isfinite turns away.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
                return std::nullopt;
            return value;
        }

        // The shortest text that reads back as value, with a dot, whatever the locale.
        std::string InvariantText(double value)
        {
            char buffer[64];
            // Together with PriceOf this normalises prices: "4.990" is read as 4.99 and written as
            // "4.99". The shortest form of a double fits well within 64 characters.
            const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
            return error == std::errc() ? std::string(buffer, end) : std::string("0");
        }

        // The one booster every bonus of the products names, if they name exactly one.
        std::optional<BoosterType> OnlyBooster(const std::vector<ProductInfo>& products)
        {
            // Bomb, Bomb gives Bomb, while Bomb, Undo gives nothing as soon as Undo is met.
            // Products without any bonus also give nothing.
            std::optional<BoosterType> only;
            for (const auto& product : products)
                for (const auto& bonus : product.Bonuses().value_or(std::vector<Quorvex::BoosterInfo>{}))
                {
                    if (only && *only != bonus.Booster())
                        return std::nullopt;
                    only = bonus.Booster();
                }
            return only;
        }

        bool AllOfKind(const std::vector<ProductInfo>& products, ProductKind kind)
        {
            // True for an empty list, so the caller tests the number of products first.
            return std::ranges::all_of(products, [kind](const ProductInfo& product) { return product.Kind() == kind; });
        }

        // Hides the loader on every way out.
        struct LoaderShown
        {
            Quorvex::IOfferLoader& Loader;
            // Takes a reference, so unlike Shown it can't stand for a missing loader; the pointer
            // has to be tested before.
            explicit LoaderShown(Quorvex::IOfferLoader& loader) : Loader(loader) { Loader.Show(); }
            ~LoaderShown() { Loader.Hide(); }
            LoaderShown(const LoaderShown&) = delete;
            LoaderShown& operator=(const LoaderShown&) = delete;
        };
    }

    // Not a coroutine itself, so the copy is made during this call, while the reference is still
    // valid.
    Platform::Task<CampaignResult> QuorvexService::ShowInAppCampaign(const ::Quorvex::InAppCampaign& campaign)
    {
        // The run keeps its own copy: the caller's campaign may go before the run ends.
        return RunInAppCampaign(campaign);
    }

    // Checks that there is something to sell and a service to sell it, starts purchase tracking,
    // then hands over to the creative or the custom screen. Missing products or a missing purchase
    // service give Failed, and an unknown screen type gives None.
    Platform::Task<CampaignResult> QuorvexService::RunInAppCampaign(::Quorvex::InAppCampaign campaign)
    {
        using Korvane::Utilities::EnumExtensions::ToString;
        Log("ShowInAppCampaign() name => " + campaign.name());
        const auto& screen = campaign.screen;
        const std::size_t attributes = screen.attributes ? screen.attributes->Count() : 0;
        Log("InApp screenType=" + ScreenTypeName(screen.type) + ", screenId=" + screen.screenId +
            ", attributesCount=" + std::to_string(attributes));
        if (screen.attributes)
            if (const auto* hasSubscription = screen.attributes->Find(HasSubscriptionKey))
                Log(std::string("InApp screen attributes: ") + HasSubscriptionKey + "=" +
                    YesNo(AttributeAsBool(*hasSubscription)));

        const auto products = Quorvex::Tools::InAppProductsParser::ToProducts(campaign.products);
        // Some unreadable products are only logged and the offer goes on with the rest; the
        // campaign fails only when none are left.
        if (products.size() != campaign.products.size())
            LogError("Count of products in campaign " + std::to_string(campaign.products.size()) +
                     " doesn't equal to count of parsed " + std::to_string(products.size()));
        if (products.empty())
        {
            LogError("No products in campaign: " + campaign.name());
            co_return CampaignResult::Failed;
        }
        if (_purchases == nullptr)
        {
            LogError("There is no PurchaseService to offer products of campaign " + campaign.name());
            co_return CampaignResult::Failed;
        }
        // A store that isn't ready does not stop the campaign: it gets these products as its
        // defaults, and the run goes on without waiting for it here.
        if (!_purchases->IsStoreReady())
        {
            Log("PurchaseStore is not ready yet. Initialize it with current campaign products");
            _purchases->SetDefaultProducts(products);
        }
        Log("There is " + std::to_string(products.size()) + " products to offer");

        // Gone with the frame, however the run ends.
        const auto tracking = TrackPurchasesFor(campaign.name());
        for (const auto& product : products)
            Log("Handle product: Id=" + product.Id() + "; Kind=" + ToString(product.Kind()) +
                "; Type=" + ToString(product.Type()));

        CampaignResult result = CampaignResult::None;
        // Both screens take campaign and products by reference. That holds because this frame owns
        // both and awaits the screen before it ends.
        switch (screen.type)
        {
        case ::Quorvex::ScreenType::Creative:
            result = co_await ShowCreative(campaign, products);
            break;
        case ::Quorvex::ScreenType::Custom:
            result = co_await ShowCustomScreen(campaign, products);
            break;
        default:
            Log("Unexpected screen. Type=" + ScreenTypeName(screen.type) + "; Id=" + screen.screenId);
            break;
        }
        co_return result;
    }

    // Ties purchase events to the campaign for as long as the caller keeps the returned vector;
    // dropping it ends the tracking. Each handler has its own copy of the campaign name.
    // _purchases has to be set.
    std::vector<Platform::Subscription> QuorvexService::TrackPurchasesFor(const std::string& campaignName)
    {
        std::vector<Platform::Subscription> subscriptions;
        subscriptions.push_back(
            _purchases->OnPurchaseBegan().Subscribe([this, campaignName](const ProductInfo& product) {
                Log("Track OnPurchaseBegan for product " + product.Id() + " during " + campaignName + " campaign");
                QuorvexManager::TrackPurchaseClickFor(CampaignType::InApp, product.Id());
            }));
        subscriptions.push_back(_purchases->OnProductBought().Subscribe(
            [this, campaignName](const Platform::Purchasing::StoreProduct& product) {
                const std::string& id = product.definition.id;
                const std::string& currency = product.metadata.isoCurrencyCode;
                // A price that can't be read as a number leaves out only the revenue report; the
                // product is still saved below if it is not consumable.
                if (const auto price = PriceOf(product.metadata.localizedPrice))
                {
                    const std::string text = InvariantText(*price);
                    Log("Track OnProductBought for product " + id + " (" + text + " " + currency + ") during " +
                        campaignName + " campaign");
                    QuorvexManager::TrackInAppFor(id, text, currency);
                }
                else
                    LogError("The price '" + product.metadata.localizedPrice + "' of product " + id +
                             " isn't a number; its purchase isn't tracked for " + campaignName + " campaign");
                if (product.definition.type != Platform::Purchasing::StoreProductType::Consumable)
                    QuorvexManager::SavePurchasedProduct(id);
            }));
        return subscriptions;
    }

    // Lets the SDK present its own screen, waits for the player's answer and buys the first
    // product if it was a click. products must not be empty, which RunInAppCampaign has checked.
    Platform::Task<CampaignResult> QuorvexService::ShowCreative(const ::Quorvex::InAppCampaign& campaign,
                                                                const std::vector<ProductInfo>& products)
    {
        Log("Show embedded creative '" + campaign.name() + "' using PresentInAppCampaign");
        // Returns before the impression is tracked, since nothing is presented in the editor.
        if (InEditor(*this))
        {
            Log("Editor doesn't support PresentInAppCampaign");
            co_return CampaignResult::None;
        }
        QuorvexManager::TrackImpression(CampaignType::InApp);
        Platform::TaskCompletionSource<bool> answer;
        // On the main thread, while the service lives; a second answer changes nothing.
        auto answered = Scope().Bind([this, answer, name = campaign.name()](bool clicked) {
            // Keeps a repeated answer from closing the creative again; only the first one counts.
            if (answer.IsCompleted())
                return;
            Log(std::string("PresentInAppCampaign for '") + name + "' campaign closed with result: " + YesNo(clicked));
            Log("Close embedded creative using ClosePresentedInAppCreative");
            // Comes before the result is set, because that lets the waiting coroutine go on to the
            // purchase, and the creative should be closed by then.
            QuorvexManager::ClosePresentedInAppCreative();
            answer.TrySetResult(clicked);
        });
        // The SDK answers on a thread of its own: only the hand-over happens there.
        QuorvexManager::PresentInAppCampaign(campaign, CreativeTimeout, [answered](bool clicked) {
            if (auto* scheduler = Platform::Scheduler::Current())
                scheduler->Post([answered, clicked] { answered(clicked); });
        });
        const bool clicked = co_await answer.GetTask();
        if (!clicked)
            co_return CampaignResult::None;
        Log("Trying to buy product using PurchaseService");
        // Only the first product is bought, even if the campaign lists more.
        const auto outcome = co_await _purchases->PurchaseProduct(products.front(), true, true);
        Log("PurchaseService result: " + Korvane::Utilities::EnumExtensions::ToString(outcome.Result));
        // Only a purchase counts as shown: the callers reward a shown campaign.
        co_return outcome.Result == Purchase::PurchaseResult::Bought ? CampaignResult::Showed : CampaignResult::None;
    }

    // Chooses an offer by the screen id together with the number and kind of products. Both have
    // to fit: a triple-offer id with two products falls through to the log at the end and gives
    // None.
    Platform::Task<CampaignResult> QuorvexService::ShowCustomScreen(const ::Quorvex::InAppCampaign& campaign,
                                                                    const std::vector<ProductInfo>& products)
    {
        const std::string& id = campaign.screen.screenId;
        if (id == Quorvex::Creatives::NoAds && products.size() == 1 && products.front().Kind() == ProductKind::NoAds)
        {
            Log("Offer no ads badge");
            QuorvexManager::TrackImpression(CampaignType::InApp);
            const auto outcome = co_await _purchases->PurchaseProduct(products.front(), true, false);
            Log("No ads badge purchase result: " + Korvane::Utilities::EnumExtensions::ToString(outcome.Result) + ".");
            // None even after a purchase, so the no-ads offer never counts as a shown campaign.
            co_return CampaignResult::None;
        }
        // Needs three booster products whose bonuses all name the same booster, as that one
        // booster is what the free pack offers after a refusal. With mixed boosters the run goes
        // on to the checks below.
        if (id == Quorvex::Creatives::TripleOfferPopup && products.size() == 3 &&
            AllOfKind(products, ProductKind::Boosters))
            if (const auto booster = OnlyBooster(products))
                co_return co_await ShowTripleOfferScreen(products, *booster);
        if (id == Quorvex::Creatives::BoosterPopup && products.size() == 1 &&
            products.front().Kind() == ProductKind::Boosters)
            co_return co_await ShowBoosterScreen(products.front());
        Log("Unexpected screen. Type=" + ScreenTypeName(campaign.screen.type) + "; Id=" + id);
        co_return CampaignResult::None;
    }

    // Offers three packs of one booster: makes sure there is a network and that the store knows
    // the products, shows the popup, and after a Cancel offers a free pack. It returns None or
    // Failed, never Showed.
    Platform::Task<CampaignResult> QuorvexService::ShowTripleOfferScreen(std::vector<ProductInfo> products,
                                                                         BoosterType booster)
    {
        using Korvane::Utilities::EnumExtensions::ToString;
        // A missing network service counts as being offline. This path ends with the retry popup,
        // and the free pack is not offered from here.
        if (_networkService == nullptr || !_networkService->IsNetworkReachable())
        {
            Quorvex::IRetryPopup* retry = _splashScreens != nullptr ? _splashScreens->PopupMistake() : nullptr;
            if (retry == nullptr)
            {
                LogError("Can't find PopupMistake to show");
                co_return CampaignResult::None;
            }
            // A successful retry opens the offer; this run does not wait for it. (Made before the
            // await: g++ 12 mishandles a lambda temporary inside a co_await expression.)
            Quorvex::IRetryPopup::SuccessAction offer = [this, products] { return TripleOffer(products); };
            const auto answer = co_await retry->Build(Quorvex::RetryAction::CheckConnection, std::move(offer));
            Log("PopupMistake result: " + ToString(answer));
            co_return CampaignResult::None;
        }
        Log("Showing Triple offer popup");
        std::vector<std::string> ids;
        for (const auto& product : products)
            ids.push_back(product.Id());
        // Skips the loader when the store already knows all the products.
        if (!_purchases->HasProducts(ids))
        {
            Log("Trying to load products before show offer");
            Quorvex::IOfferLoader* loader =
                _splashScreens != nullptr ? _splashScreens->SplashScreenLoaderIndicator() : nullptr;
            if (loader == nullptr)
            {
                LogError("Can't find SplashScreenLoader with CommonLoader to show");
                co_return CampaignResult::None;
            }
            {
                // The inner block ends before the result is checked, so the loader is hidden
                // before the offer or an error exit.
                LoaderShown shown(*loader);
                std::vector<Platform::Task<>> waits;
                // The loader stays until both tasks are done. With a minimum of 500 ms, a load of
                // 200 ms keeps it for 500 and a load of 2000 ms for 2000. A negative minimum
                // counts as 0, and the scope's token lets the delay be cancelled.
                waits.push_back(Platform::Delay(std::max(0, loader->MinTimeMs()), Scope().Token()));
                waits.push_back(_purchases->LoadProducts(products));
                co_await Platform::WhenAll(std::move(waits));
            }
            // Asked again because a finished load doesn't prove that every product was found. The
            // log then gets one True or False line per product, in the order of the campaign.
            if (!_purchases->HasProducts(ids))
            {
                std::string known;
                for (const auto& product : products)
                    known += std::string("\n") + YesNo(_purchases->HasProduct(product.Id()));
                LogError("Can't load products from store for triple offer" + known);
                co_return CampaignResult::Failed;
            }
        }
        // The last use of products, so they can be moved; booster was passed in separately and is
        // still at hand for the free pack.
        const auto answer = co_await TripleOffer(std::move(products));
        Log("PopupTripleOffer result: " + ToString(answer));
        // Cancel is also what TripleOffer returns when its popup is missing, so the free pack is
        // offered in that case too.
        if (answer == OfferResult::Cancel)
            co_await OfferFreePack(booster);
        co_return CampaignResult::None;
    }

    // Used by the direct path and by the retry popup's success action. The impression is tracked
    // only once the popup is found, just before it opens.
    Platform::Task<OfferResult> QuorvexService::TripleOffer(std::vector<ProductInfo> products)
    {
        Quorvex::ITripleOfferPopup* popup = _splashScreens != nullptr ? _splashScreens->PopupTripleOffer() : nullptr;
        if (popup == nullptr)
        {
            LogError("Can't find PopupTripleOffer to show");
            co_return OfferResult::Cancel;
        }
        Log("Waiting PopupTripleOffer");
        QuorvexManager::TrackImpression(CampaignType::InApp);
        co_return co_await popup->Build(std::move(products));
    }

    // Offers one booster product. A purchase gives Showed; any other answer leads to the free pack
    // and gives None.
    Platform::Task<CampaignResult> QuorvexService::ShowBoosterScreen(ProductInfo product)
    {
        const auto& bonuses = product.Bonuses();
        if (!bonuses || bonuses->empty())
        {
            LogError("There is no bonuses in product " + product.Id() + " to give to player");
            co_return CampaignResult::None;
        }
        // Copied now because product is moved into the popup below, after which its bonuses must
        // not be read.
        const BoosterType booster = bonuses->front().Booster();
        Quorvex::IBoosterOfferPopup* popup = _splashScreens != nullptr ? _splashScreens->PopupGetBooster() : nullptr;
        if (popup == nullptr)
        {
            LogError("Can't find PopupGetBooster to show");
            co_return CampaignResult::None;
        }
        Log("Waiting PopupGetBooster");
        QuorvexManager::TrackImpression(CampaignType::InApp);
        const auto answer = co_await popup->PurchaseBoosters(std::move(product));
        Log("PopupGetBooster result: " + Korvane::Utilities::EnumExtensions::ToString(answer));
        if (answer == OfferResult::Bought)
            co_return CampaignResult::Showed;
        co_await OfferFreePack(booster);
        co_return CampaignResult::None;
    }

    // The last step after a refused offer. Its result is only logged, and a missing popup just
    // ends it, so the callers return None either way.
    Platform::Task<> QuorvexService::OfferFreePack(BoosterType booster)
    {
        Quorvex::IFreeBoostersPopup* popup =
            _splashScreens != nullptr ? _splashScreens->PopupGetBoosterFree() : nullptr;
        if (popup == nullptr)
        {
            LogError("Can't find PopupGetBoosterFree to show");
            co_return;
        }
        Log("Waiting PopupGetBoosterFree");
        const auto answer = co_await popup->GetBoostersForFree(booster);
        Log("PopupGetBoosterFree result: " + Korvane::Utilities::EnumExtensions::ToString(answer));
    }
}
