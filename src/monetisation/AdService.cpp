/*
 * Brings the ad provider up, builds the three ad units on it and routes full-screen shows to them.
 * InitializeAsync races the provider's start against a timer on one shared completion source, and
 * creates and loads the units only if the start wins with true. Both show methods go through Gate,
 * which settles the cases that need no unit, and then log their event. Shutdown has two steps:
 * Terminate ends the units, while OnDestroy drops the music subscription and disposes the provider
 * the units point to.
 */
#include "monetisation/AdService.h"

#include "monetisation/AdProviderExtensions.h"
#include "monetisation/MaxAdProvider.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/sdk/AdMediationSdk.h"
#include "services/AnalyticsService.h"
#include "services/AppService.h"
#include "services/AttService.h"
#include "services/AudioService.h"
#include "services/ConfigService.h"
#include "services/GdprService.h"
#include "services/InterstitialAdEvent.h"
#include "services/NetworkService.h"
#include "services/ProfileService.h"
#include "services/RewardedAdEvent.h"
#include "services/UserProfile.h"
#include "utilities/EnumExtensions.h"

namespace Korvane::Orlath::Ad
{
    using Korvane::Utilities::Services::RequireServiceAttribute;

    // Constructor and destructor are defined here because the header only forward-declares
    // IAdProvider, and unique_ptr needs the complete type to delete it.
    AdService::AdService() = default;
    AdService::~AdService() = default;

    void AdService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &AdService::Construct);
    }

    void AdService::Construct(AppService* app, NetworkService* network, AnalyticsService* analytics,
                              ConfigService* config, AudioService* audio, ProfileService* profile)
    {
        // These are plain pointers that the service does not own. InitializeAsync reads _config
        // unchecked, so it must be set by then; the other five are tested for null where they are
        // used.
        _app = app;
        _networkService = network;
        _analytics = analytics;
        _config = config;
        _audio = audio;
        _profile = profile;
    }

    std::vector<RequireServiceAttribute> AdService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<AudioService, AppService, AttService, ProfileService,
                                                             ConfigService, GdprService>();
    }

    Platform::Task<> AdService::InitializeAsync()
    {
        const auto& application = Root().Resolve<Platform::Application>();
        const Configs::MarketingConfig& marketing = _config->Config().Marketing();
        _provider = std::make_unique<Providers::MaxAdProvider>(_sdk ? _sdk : Platform::AdMediationSdk::Current(),
                                                               application.Platform());

        // The network may never report its start: give up after a while, so the game goes on.
        Platform::TaskCompletionSource<bool> started;
        auto start = Providers::AdProviderExtensions::InitAsync(*_provider, marketing, _app ? _app->UserId() : "");
        ForwardStart(start, started).Forget();
        StartTimeout(started).Forget();
        const bool providerStarted = co_await WhileAlive(started.GetTask());
        // On this path the provider object stays but the units remain null, which is why Bind,
        // Gate and Terminate test for them. Whether start has completed tells a refusal from a
        // time-out in the log.
        if (!providerStarted)
        {
            LogError(start.IsCompleted() ? "The ad network did not start: no ads in this run"
                                         : "The ad network did not start in time: no ads in this run");
            co_return;
        }

        const int retries = marketing.MaxInitRetries;
        // The units get a bare pointer to the provider, so it has to outlive them.
        _bannerAd = std::make_unique<Ad::BannerAd>(_provider.get(), _provider->BannerAdId(), retries,
                                                   BannerPosition::Bottom, false, application.IsEditor());
        _interstitialAd = std::make_unique<Ad::InterstitialAd>(_provider.get(), _provider->InterAdId(), retries);
        _rewardedAd = std::make_unique<Ad::RewardedAd>(_provider.get(), _provider->RewardedAdId(), retries);
        _bannerAd->LoadNext();
        _interstitialAd->LoadNext();
        _rewardedAd->LoadNext();

        // A player who has not been asked yet has no answer to pass on, so the provider is told
        // nothing about consent.
        const ConsentState consent = GdprService::ConsentState(Root().Resolve<Platform::Preferences>().Store());
        if (consent != ConsentState::NotAsked)
            SetUserConsent(consent);

        // Without an audio service the music counts as on, so ads are not muted. The current state
        // is applied by hand first; the subscription then carries later changes.
        const bool music = _audio == nullptr || _audio->IsMusicEnabled();
        _provider->SetMuted(!music);
        if (_audio != nullptr)
            _musicChanged =
                _audio->OnMusicStateChanged.Subscribe([this](bool enabled) { _provider->SetMuted(!enabled); });
    }

    Platform::Task<> AdService::ForwardStart(Platform::Task<bool> start, Platform::TaskCompletionSource<bool> started)
    {
        try
        {
            started.TrySetResult(co_await start);
        }
        catch (...)
        {
            // An exception from the provider's start is handed to whoever awaits started, so
            // InitializeAsync fails at once and does not sit out the time-out.
            started.TrySetException(std::current_exception());
        }
    }

    Platform::Task<> AdService::StartTimeout(Platform::TaskCompletionSource<bool> started)
    {
        // The wait is tied to the service's scope token, so it does not have to run its full
        // length once the service ends.
        co_await Platform::Delay(ProviderStartTimeoutMs, Scope().Token());
        started.TrySetResult(false);
    }

    void AdService::Bind(Platform::DiContainer& container)
    {
        // After a failed start there is nothing to bind, so the container gets no entry for a
        // missing unit.
        if (_bannerAd)
            container.Bind<Ad::BannerAd>(*_bannerAd);
        if (_interstitialAd)
            container.Bind<Ad::InterstitialAd>(*_interstitialAd);
        if (_rewardedAd)
            container.Bind<Ad::RewardedAd>(*_rewardedAd);
    }

    void AdService::SetUserConsent(ConsentState state)
    {
        if (_provider == nullptr)
            return;
        if (Korvane::Utilities::EnumExtensions::FindMember(state) == nullptr)
        {
            // A stored value no answer has: kept out of the network's reach.
            LogError("Unknown consent state " + std::to_string(static_cast<int>(state)) + " is not passed on");
            return;
        }
        _provider->SetUserConsent(state);
    }

    void AdService::ShowMediationDebugger()
    {
        if (_provider != nullptr)
            _provider->ShowMediationDebugger();
    }

    Platform::Task<AdResult> AdService::Gate(FullScreenAd* unit)
    {
        // The order of the checks decides the result. Offline gives NoInternet even when SkipAd is
        // set; online with SkipAd gives Showed without touching the unit, so it works even if the
        // ad network never started; only then does a missing unit give Failed.
        if (_networkService == nullptr || !_networkService->IsNetworkReachable())
            co_return AdResult::NoInternet;
        if (_config != nullptr && _config->Config().Marketing().SkipAd)
            co_return AdResult::Showed;
        if (unit == nullptr)
            co_return AdResult::Failed;
        co_return co_await WhileAlive(unit->ShowAsync());
    }

    Platform::Task<AdResult> AdService::TryShowRewardedAdAsync(std::string source, Platform::CancellationToken)
    {
        const AdResult result = co_await Gate(_rewardedAd.get());
        // The event is logged after the show has ended and whatever its result, so NoInternet and
        // Failed are logged too. The level and the last created id are read at that point, not
        // when the show was requested.
        if (_analytics != nullptr && _profile != nullptr)
        {
            const auto& profile = _profile->Current();
            _analytics->LogEvent(
                Analytics::Events::RewardedAdEvent(source, profile.CurrentLevel(), profile.LastMaxCreatedId()));
        }
        co_return result;
    }

    Platform::Task<AdResult> AdService::TryShowInterAdAsync(std::string source, Platform::CancellationToken)
    {
        const AdResult result = co_await Gate(_interstitialAd.get());
        // Unlike the rewarded event, this one carries only the source, so it does not need the
        // profile.
        if (_analytics != nullptr)
            _analytics->LogEvent(Analytics::Events::InterstitialAdEvent(source));
        co_return result;
    }

    void AdService::Terminate()
    {
        // The units end before the base service does, while the provider they call is still there;
        // it is disposed later, in OnDestroy.
        if (_bannerAd)
            _bannerAd->Terminate();
        if (_interstitialAd)
            _interstitialAd->Terminate();
        if (_rewardedAd)
            _rewardedAd->Terminate();
        Service::Terminate();
    }

    void AdService::OnDestroy()
    {
        // The music handler calls _provider, so it is unsubscribed before the provider is
        // disposed.
        _musicChanged.Dispose();
        if (_provider)
            _provider->Dispose();
    }
}
