/*
 * Configures and starts the attribution SDK, then reacts to what it reports. InitializeAsync picks
 * the credentials for the platform, prepares the SDK's scene object, starts the SDK and follows
 * network reachability. An attribution, whether already held or reported later, goes through
 * OnAttributionChanged, which publishes it and starts a chain of tasks: wait for the network, ask
 * for the push token, retry with growing waits. In the editor the setup stops before the SDK is
 * touched, so none of this runs.
 */
#include "monetisation/AdjustService.h"

#include "monetisation/ExponentialBackoff.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/scene/Clock.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FirebaseAppStandIn.h"
#include "platform/sdk/FirebaseMessagingStandIn.h"
#include "services/AppService.h"
#include "services/AttService.h"
#include "services/BuildInfo.h"
#include "services/ConfigService.h"
#include "services/GdprService.h"
#include "services/NetworkService.h"
#include "services/NotificationService.h"

#include <sstream>

namespace Korvane::Orlath
{
    using Korvane::Utilities::Services::RequireServiceAttribute;
    using Korvane::Utilities::Services::RequireServices;
    using Platform::Attribution::AttributionData;
    using Platform::Attribution::AttributionSdk;
    using Platform::Attribution::AttributionSdkStandIn;
    using NetworkState = NetworkService::NetworkState;

    namespace
    {
        // "0.5", "1.5", "64".
        std::string Seconds(int milliseconds)
        {
            std::ostringstream text;
            // Dividing by 1000.0 keeps the fraction: 1500 gives "1.5", where integer division
            // would give "1". The stream writes 64000 as "64", with no trailing zeros.
            text << milliseconds / 1000.0;
            return text.str();
        }
    }

    std::vector<RequireServiceAttribute> AdjustService::RequiredServices() const
    {
        return RequireServices<Notifications::NotificationService, AttService, GdprService, NetworkService>();
    }

    void AdjustService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &AdjustService::Construct);
    }

    void AdjustService::Construct(AppService& app, ConfigService& config, NetworkService& network,
                                  Platform::Application& application, Platform::Clock& clock)
    {
        _app = &app;
        _config = &config;
        _network = &network;
        _application = &application;
        _clock = &clock;
    }

    Platform::Task<> AdjustService::InitializeAsync()
    {
        const auto& marketing = _config->Config().Marketing();
        std::string appToken;
        Secret secret;
        switch (_application->Platform())
        {
        case Platform::AppPlatform::Android:
            appToken = marketing.AdjustAppGPS;
            secret = marketing.AdjustSecretGPS;
            break;
        case Platform::AppPlatform::IPhone:
            appToken = marketing.AdjustAppIOS;
            secret = marketing.AdjustSecretIOS;
            break;
        // On other platforms the token stays empty and the secret keeps its default value.
        default:
            break;
        }

        using Platform::Attribution::Environment;
        using Platform::Attribution::LogLevel;
        // Only a Production build reports to the production environment; whatever else the build
        // says counts as Sandbox. The log level depends on the build type instead, so a Release
        // build can still run against Sandbox.
        const Environment environment = Selvin::Core::BuildInfo::Environment() == Selvin::Core::Environment::Production
                                            ? Environment::Production
                                            : Environment::Sandbox;
        const LogLevel logLevel =
            Selvin::Core::BuildInfo::Type() == Selvin::Core::BuildType::Release ? LogLevel::Error : LogLevel::Verbose;
        const std::string& userId = _app->UserId();
        Log("User ID: " + userId);
        Log(std::string("Environment: ") + Platform::Attribution::ToString(environment));
        Log(std::string("Log Level: ") + Platform::Attribution::ToString(logLevel));

        if (_application->IsEditor())
            co_return;

        // The object is created inactive and switched on only after its component has been set up,
        // so the component does not wake with missing settings. Manual start leaves the moment of
        // starting to the Start call below.
        Platform::SceneObject& bridge = Object().CreateChild(AttributionSdk::BridgeObjectName, false);
        auto& component = bridge.AddComponent<AttributionSdk>();
        component.SetAppToken(appToken);
        component.SetStartManually(true);
        component.SetEnvironment(environment);
        component.SetLogLevel(logLevel);
        bridge.SetActive(true);

        Platform::Attribution::Config config;
        config.AppToken = appToken;
        config.Environment = environment;
        config.LogLevel = logLevel;
        config.LogDelegate = Scope().Bind([this](const std::string& message) { Log(message); });
        // The advertising id is read only when the stored consent is Applied; a player who has not
        // been asked counts as a no. The choice is made once, for this start.
        config.ReadAdvertisingId =
            GdprService::ConsentState(Root().Resolve<Platform::Preferences>().Store()) == Ad::ConsentState::Applied;
        config.ExternalDeviceId = userId;
        config.SendInBackground = true;
        config.SetAppSecret(secret.SecretId, secret.Info1, secret.Info2, secret.Info3, secret.Info4);
        config.AttributionChanged =
            Scope().Bind([this](const AttributionData& attribution) { OnAttributionChanged(attribution); });

        auto& sdk = AttributionSdkStandIn::DefaultInstance();
        // Both parameters are added before Start, so that the first session already carries the
        // player's id.
        sdk.AddSessionCallbackParameter("client_id", userId);
        sdk.AddSessionPartnerParameter("client_id", userId);

        Log("Start");
        sdk.Start(std::move(config));
        // An attribution the SDK already holds is put through the same handler as a reported one,
        // so subscribers need not wait for a change.
        if (const auto held = sdk.GetAttribution())
            OnAttributionChanged(*held);

        _disposers.push_back(_network->Reachability.Subscribe([this, &sdk](const NetworkState& state) {
            // Only NotReachable switches the SDK offline; any other state puts it online.
            const bool offline = state == NetworkState::NotReachable;
            Log(std::string("Set Offline Mode to '") + (offline ? "True" : "False") + "'");
            sdk.SetOfflineMode(offline);
        }));
    }

    void AdjustService::Terminate()
    {
        // The reachability handler captures this, so its subscription is dropped before the base
        // service shuts down.
        _disposers.clear();
        Service::Terminate();
    }

    void AdjustService::OnAttributionChanged(const AttributionData& attribution)
    {
        Log("Attribution changed: adid=" + attribution.Adid + "; network=" + attribution.Network +
            "; campaign=" + attribution.Campaign + "; adgroup=" + attribution.Adgroup);
        // Each report makes a new immutable object, so a reader still holding the previous one
        // sees no change in it.
        _attributionInfo.SetValue(std::make_shared<const Selvin::Core::AttributionInfo>(
            attribution.Adid, attribution.Network, attribution.Campaign, attribution.Adgroup));
        Log("Subscribe on Network reachability to set push token");
        // Each reported attribution starts its own token request, so the token is sent again after
        // a later change.
        Scope().Start(SetPushTokenWhenReachable());
    }

    Platform::Task<> AdjustService::SetPushTokenWhenReachable()
    {
        co_await _network->Reachability
            .Where([](const NetworkState& state) { return state == NetworkState::Reachable; })
            .FirstAsync(Scope().Token());
        // Started as a separate task in the scope, so this one ends as soon as the network is
        // there and does not wait for the token.
        Scope().Start(SetPushToken());
    }

    Platform::Task<> AdjustService::SetPushToken()
    {
        Log("SetPushToken called");
        co_await Platform::SwitchToMainThread();
        std::optional<Selvin::Core::ExponentialBackoff> backoff;
        // Each pass checks that messaging is available and then asks for the token. A failure at
        // either step falls through to the same backoff below, so both count towards one limit.
        // The loop ends with a token, with too many tries or with the service's end.
        while (!Terminated())
        {
            Log("Test push messaging availability");
            const auto status =
                co_await WhileAlive(Platform::FirebaseAppStandIn::DefaultInstance().CheckAndFixDependenciesAsync());
            // The service may have ended during the wait, so this is tested before its result is
            // used.
            if (Terminated())
                co_return;
            if (status != Platform::FirebaseAppStandIn::DependencyStatus::Available)
            {
                Log(std::string("Push messaging is unavailable: ") + Platform::ToString(status));
            }
            else
            {
                Log("Request push token");
                std::optional<std::string> token;
                try
                {
                    token = co_await WhileAlive(Platform::FirebaseMessagingStandIn::DefaultInstance().GetTokenAsync());
                }
                catch (const Platform::MessagingException& error)
                {
                    // Only a messaging error leads to a retry: token stays empty and the pass goes
                    // on to the backoff. Other exceptions leave the method.
                    Log(std::string("Failed to get push token: ") + error.what());
                }
                if (token)
                {
                    Log("Push token received");
                    AttributionSdkStandIn::DefaultInstance().SetDeviceToken(*token);
                    co_return;
                }
            }

            // Created on the first failure, so a token received at the first try needs no backoff.
            if (!backoff)
                backoff.emplace(TokenRetryDelay, TokenRetryMaxDelay);
            const int delay = backoff->NextDelay();
            // The limit is tested after the next delay has been drawn. With TokenMaxRetries at 10,
            // the run gives up once Retries() reads more than 10, and that last delay is not
            // waited.
            if (backoff->Retries() > TokenMaxRetries)
            {
                Log("Too many tries to get push token");
                co_return;
            }
            Log("Retry getting token after " + Seconds(delay) + "s");
            co_await WaitScaled(delay);
        }
    }

    Platform::Task<> AdjustService::WaitScaled(int milliseconds)
    {
        const double seconds = milliseconds / 1000.0;
        double elapsed = 0;
        // Whole frames are added up, so the wait can overshoot: 1000 ms with frames of 0.4 s ends
        // after the third, at 1.2 s. While DeltaTime is 0 the wait makes no progress, and a length
        // of 0 returns without waiting for a frame.
        while (elapsed < seconds)
        {
            co_await Platform::NextFrame(Scope().Token());
            elapsed += _clock->DeltaTime();
        }
    }
}
