/*
 * Drives the ad-mediation SDK for banners, interstitials and rewarded ads, and turns its events
 * into the callbacks of one load or show. Initialize picks the unit ids, starts the SDK and relays
 * its banner events. Load and Show take a set of handlers from NewHandlers, subscribe, and only
 * then call the SDK; the event that ends the operation empties the set before the callback runs.
 * The consent answer also goes through a Java bridge to a second SDK. With no mediation SDK,
 * starting and loading report failure and throw, while a show only reports Failed.
 */
#include "monetisation/MaxAdProvider.h"

#include "platform/engine/Application.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/JavaClass.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/SocialAdSdkStandIn.h"
#include "services/MarketingConfig.h"
#include "utilities/Exceptions.h"

#include <stdexcept>

namespace Korvane::Orlath::Ad::Providers
{
    using Korvane::Utilities::InvalidOperationException;
    using Platform::AdMediationSdk;

    // A null SDK is accepted. The unit ids stay at UnsetId until Initialize reads them from the
    // config.
    MaxAdProvider::MaxAdProvider(std::shared_ptr<AdMediationSdk> sdk, Platform::AppPlatform platform)
        : _sdk(std::move(sdk)), _platform(platform)
    {
    }

    MaxAdProvider::~MaxAdProvider()
    {
        // The banner handlers capture this, so they must be gone before the provider is.
        Dispose();
    }

    // Initialize, Load and LoadBanner call this inside their try blocks, so a missing SDK takes
    // the same failure path as an SDK call that throws. The other operations test _sdk themselves.
    AdMediationSdk& MaxAdProvider::Sdk() const
    {
        if (_sdk == nullptr)
            throw InvalidOperationException("No ad-mediation SDK runs");
        return *_sdk;
    }

    std::shared_ptr<MaxAdProvider::CallHandlers> MaxAdProvider::NewHandlers()
    {
        // Ended operations leave empty sets behind, and they are dropped here rather than from
        // inside a running handler. A new set is empty too, so its caller must subscribe before
        // NewHandlers runs again, or the set is pruned.
        std::erase_if(_callHandlers, [](const auto& handlers) { return handlers->Subscriptions.empty(); });
        auto handlers = std::make_shared<CallHandlers>();
        _callHandlers.push_back(handlers);
        return handlers;
    }

    void MaxAdProvider::Initialize(const Configs::MarketingConfig& config, const std::string& userId,
                                   std::function<void(bool)> callback)
    {
        // On a platform other than these two the unit ids keep the values they had.
        if (_platform == Platform::AppPlatform::IPhone)
        {
            _bannerAdUnitId = config.MaxConfig.BannerAdUnitIdIos;
            _interAdUnitId = config.MaxConfig.InterAdUnitIdIos;
            _rewardedAdUnitId = config.MaxConfig.RewardAdUnitIdIos;
        }
        else if (_platform == Platform::AppPlatform::Android)
        {
            _bannerAdUnitId = config.MaxConfig.BannerAdUnitIdGp;
            _interAdUnitId = config.MaxConfig.InterAdUnitIdGp;
            _rewardedAdUnitId = config.MaxConfig.RewardAdUnitIdGp;
        }
        auto initialised = NewHandlers();
        try
        {
            AdMediationSdk& sdk = Sdk();
            // The handler holds its set weakly, so the set isn't kept alive by its own
            // subscription. Removing the set on the first signal makes the success callback run
            // once per Initialize.
            std::weak_ptr<CallHandlers> once = initialised;
            initialised->Subscriptions.push_back(sdk.OnSdkInitialized.Subscribe([once, callback] {
                if (auto handlers = once.lock())
                    handlers->Remove();
                callback(true);
            }));
            // The settings and the key are passed before InitializeSdk, and the handler above is
            // in place by then, so a signal raised during that call is heard.
            sdk.SetVerboseLogging(config.MaxConfig.VerboseLogging);
            sdk.SetSdkKey(config.AdSdkKey);
            sdk.SetUserId(userId);
            sdk.InitializeSdk();
            // Cleared first, so that a second Initialize replaces the relays; otherwise one SDK
            // banner event would be raised twice.
            _bannerHandlers.clear();
            _bannerHandlers.push_back(
                sdk.OnBannerClicked.Subscribe([this](const std::string& id) { OnBannerClicked.Raise(id); }));
            _bannerHandlers.push_back(
                sdk.OnBannerLoaded.Subscribe([this](const std::string& id) { OnBannerLoaded.Raise(id); }));
            _bannerHandlers.push_back(sdk.OnBannerLoadFailed.Subscribe(
                [this](const std::string& id, int code) { OnBannerLoadFailed.Raise(id, code); }));
        }
        catch (const std::exception&)
        {
            // The success handler goes first, so a late SDK signal can't report true after false.
            // The caller then gets both the false callback and an exception.
            initialised->Remove();
            callback(false);
            throw InvalidOperationException("Max sdk init failed");
        }
    }

    void MaxAdProvider::Show(bool rewarded, const std::string& id, ShowCallback callback)
    {
        // Unlike Load, a show without an SDK doesn't throw: the callback gets Failed with the
        // requested id and no error code.
        if (_sdk == nullptr)
        {
            callback(AdInternalResult::Failed, id, std::nullopt);
            return;
        }
        auto& events = rewarded ? _sdk->Rewarded : _sdk->Interstitial;
        auto handlers = NewHandlers();
        std::weak_ptr<CallHandlers> weak = handlers;
        // Shared by the two events that end a show. They call it before the callback, so a
        // callback that starts another show doesn't leave the old handlers listening to it.
        auto end = [weak] {
            if (auto live = weak.lock())
                live->Remove();
        };
        auto& subscriptions = handlers->Subscriptions;
        subscriptions.push_back(events.DisplayFailed.Subscribe([callback, end](const std::string& unit, int code) {
            end();
            callback(AdInternalResult::Failed, unit, code);
        }));
        subscriptions.push_back(events.Hidden.Subscribe([callback, end](const std::string& unit) {
            end();
            callback(AdInternalResult::Closed, unit, std::nullopt);
        }));
        // What counts as Showed depends on the format: for a rewarded ad it is the reward being
        // received, for an interstitial the ad being displayed. A rewarded ad closed early
        // therefore reports Closed with no Showed before it.
        if (rewarded)
            subscriptions.push_back(
                events.RewardReceived.Subscribe([callback](const std::string& unit, const std::string&, int) {
                    callback(AdInternalResult::Showed, unit, std::nullopt);
                }));
        else
            subscriptions.push_back(events.Displayed.Subscribe(
                [callback](const std::string& unit) { callback(AdInternalResult::Showed, unit, std::nullopt); }));
        // A click leaves the handlers in place, as Showed does, so one show can call back several
        // times: Showed, Clicked, then Closed.
        subscriptions.push_back(events.Clicked.Subscribe(
            [callback](const std::string& unit) { callback(AdInternalResult::Clicked, unit, std::nullopt); }));
        // The SDK is called last, so events it raises during the call already have their handlers.
        if (rewarded)
            _sdk->ShowRewarded(id);
        else
            _sdk->ShowInterstitial(id);
    }

    void MaxAdProvider::ShowInterstitial(const std::string& id, ShowCallback callback)
    {
        Show(false, id, std::move(callback));
    }

    void MaxAdProvider::ShowRewarded(const std::string& id, ShowCallback callback)
    {
        Show(true, id, std::move(callback));
    }

    // Ends with one callback: true with the loaded unit, or false with the unit and the SDK's
    // error code. The failure text is used only for the exception thrown when the load can't be
    // started.
    void MaxAdProvider::Load(bool rewarded, const std::string& id, LoadCallback callback, const char* failure)
    {
        auto handlers = NewHandlers();
        try
        {
            AdMediationSdk& sdk = Sdk();
            auto& events = rewarded ? sdk.Rewarded : sdk.Interstitial;
            std::weak_ptr<CallHandlers> weak = handlers;
            // Either outcome removes both handlers before calling back, so a retry started from
            // the callback isn't also answered by this load's handlers.
            auto end = [weak] {
                if (auto live = weak.lock())
                    live->Remove();
            };
            handlers->Subscriptions.push_back(events.Loaded.Subscribe([callback, end](const std::string& unit) {
                end();
                callback(true, unit, std::nullopt);
            }));
            handlers->Subscriptions.push_back(
                events.LoadFailed.Subscribe([callback, end](const std::string& unit, int code) {
                    end();
                    callback(false, unit, code);
                }));
            if (rewarded)
                sdk.LoadRewarded(id);
            else
                sdk.LoadInterstitial(id);
        }
        catch (const std::exception&)
        {
            // Starting the load failed, so no handler may stay behind to answer a later one. The
            // callback carries neither a unit nor a code, and the exception thrown next has the
            // failure text in place of the original message.
            handlers->Remove();
            callback(false, std::string(), std::nullopt);
            throw InvalidOperationException(failure);
        }
    }

    void MaxAdProvider::LoadInterstitial(const std::string& id, LoadCallback callback)
    {
        Load(false, id, std::move(callback), "Max Interstitial load failed");
    }

    void MaxAdProvider::LoadRewarded(const std::string& id, LoadCallback callback)
    {
        Load(true, id, std::move(callback), "Max rewarded load failed");
    }

    void MaxAdProvider::LoadBanner(const std::string& id, BannerPosition position, bool adaptive,
                                   std::function<void(bool)> callback)
    {
        try
        {
            AdMediationSdk& sdk = Sdk();
            // Any position other than Top is anchored at the bottom.
            sdk.CreateBanner(id, position == BannerPosition::Top ? Platform::BannerAnchor::TopCenter
                                                                 : Platform::BannerAnchor::BottomCenter);
            // The four components are zero, alpha included, so the area behind the banner is
            // transparent.
            sdk.SetBannerBackgroundColor(id, Platform::Color(0, 0, 0, 0));
            if (adaptive)
                sdk.SetBannerExtraParameter(id, AdaptiveBannerKey, "true");
        }
        catch (const std::exception&)
        {
            callback(false);
            throw InvalidOperationException("Banner load failed");
        }
        // Kept outside the try, so an exception from the callback itself isn't reported as a
        // second, failed result. True means the banner was created and set up; whether an ad
        // arrived comes through OnBannerLoaded or OnBannerLoadFailed.
        callback(true);
    }

    void MaxAdProvider::ShowBanner(const std::string& id)
    {
        if (_sdk != nullptr)
            _sdk->ShowBanner(id);
    }

    void MaxAdProvider::HideBanner(const std::string& id)
    {
        if (_sdk != nullptr)
            _sdk->HideBanner(id);
    }

    int MaxAdProvider::GetBannerHeight()
    {
        if (_sdk == nullptr)
            return 0;
        // Scales a base height of 90 on tablets or 50 elsewhere by the screen density, and the
        // cast drops the fraction. At density 2.625 a phone gives 50 * 2.625 = 131.25, returned as
        // 131.
        const double height = (_sdk->IsTablet() ? 90 : 50) * _sdk->ScreenDensity();
        return static_cast<int>(height);
    }

    void MaxAdProvider::SetMuted(bool state)
    {
        if (_sdk != nullptr)
            _sdk->SetMuted(state);
    }

    std::optional<std::string> MaxAdProvider::GetNetworkName(const std::string& id)
    {
        if (_sdk == nullptr)
            return std::nullopt;
        // Empty also when the SDK has no ad info for this id.
        auto info = _sdk->GetAdInfo(id);
        return info ? std::optional(info->NetworkName) : std::nullopt;
    }

    void MaxAdProvider::SetUserConsent(ConsentState state)
    {
        switch (state)
        {
        // Without an answer nothing is sent, so neither SDK is told yes or no.
        case ConsentState::NotAsked:
            return;
        case ConsentState::Applied:
            if (_sdk != nullptr)
                _sdk->SetHasUserConsent(true);
            // An empty list is still sent, so the second SDK gets a call for this answer too. It
            // doesn't depend on _sdk being present.
            SetDataProcessingOptions(_platform, {});
            return;
        case ConsentState::Declined:
            if (_sdk != nullptr)
                _sdk->SetHasUserConsent(false);
            // A refusal uses the overload with country and state, which sends three Java arguments
            // instead of one.
            SetDataProcessingOptions(_platform, {"LDU"}, 1, 1000);
            return;
        }
        // Reached only by a value outside the cases above, since each of them returns.
        throw Korvane::Utilities::ArgumentOutOfRangeException("state", static_cast<std::int64_t>(state));
    }

    bool MaxAdProvider::IsInterstitialReady(const std::string& id)
    {
        return _sdk != nullptr && _sdk->IsInterstitialReady(id);
    }

    bool MaxAdProvider::IsRewardedReady(const std::string& id)
    {
        return _sdk != nullptr && _sdk->IsRewardedReady(id);
    }

    void MaxAdProvider::ShowMediationDebugger()
    {
        if (_sdk != nullptr)
            _sdk->ShowMediationDebugger();
    }

    void MaxAdProvider::Dispose()
    {
        _bannerHandlers.clear();
        // Each set is emptied explicitly, because a Show or Load still running may share it and
        // clearing the list alone wouldn't drop its subscriptions. A second Dispose finds both
        // lists empty.
        for (auto& handlers : _callHandlers)
            handlers->Remove();
        _callHandlers.clear();
    }

    namespace
    {
        // The Java bridge when the game runs on Android with one; else why not, logged.
        bool BridgeAvailable(Platform::AppPlatform platform)
        {
            const bool android = platform == Platform::AppPlatform::Android;
            // The Java environment is asked for only on Android; elsewhere the check stops at the
            // platform.
            if (android && Platform::JavaEnvironment::Current() != nullptr)
                return true;
            Platform::Log::Info(std::string("[MaxAdProvider]: setDataProcessingOptions skipped: ") +
                                (android ? "no Java bridge" : "not on Android"));
            return false;
        }
    }

    namespace
    {
        void CallDataProcessingOptions(Platform::AppPlatform platform, const Platform::JavaArgs& args)
        {
            if (!BridgeAvailable(platform))
                return;
            // Only a Java exception is caught and logged here; another kind of exception reaches
            // the caller of SetUserConsent.
            try
            {
                Platform::JavaClass::Find(Platform::SocialAdSdkStandIn::ClassName)
                    .CallStatic(Platform::JavaKind::Void, Platform::SocialAdSdkStandIn::Method, args);
            }
            catch (const Platform::JavaException& error)
            {
                // The consent stays with the mediation SDK; the ads go on.
                Platform::Log::Error(std::string("[MaxAdProvider]: setDataProcessingOptions failed: ") + error.what());
            }
        }
    }

    void SetDataProcessingOptions(Platform::AppPlatform platform, const std::vector<std::string>& dataProcessingOptions)
    {
        CallDataProcessingOptions(platform, {Platform::JavaValue::StringArray(dataProcessingOptions)});
    }

    void SetDataProcessingOptions(Platform::AppPlatform platform, const std::vector<std::string>& dataProcessingOptions,
                                  int country, int state)
    {
        CallDataProcessingOptions(platform, {Platform::JavaValue::StringArray(dataProcessingOptions),
                                             Platform::JavaValue::Int(country), Platform::JavaValue::Int(state)});
    }
}
