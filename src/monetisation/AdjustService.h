#pragma once

#include "monetisation/AttributionInfo.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"
#include "services/AdjustSecret.h"
#include "services/Service.h"

#include <memory>
#include <vector>

namespace Platform
{
    class Application;
    class Clock;
    namespace Attribution
    {
        class AttributionSdk;
        struct AttributionData;
    }
}

namespace Korvane::Orlath
{
    class AppService;
    class ConfigService;
    class NetworkService;

    // Starts the install-attribution SDK, publishes the attribution it learns, keeps its
    // offline mode in step with the network, and hands it the device's push token.
    class AdjustService final : public Korvane::Utilities::Services::Service
    {
    public:
        using Secret = AdjustSecret;
        // Empty until the SDK reports an attribution, then the latest one.
        using AttributionValue = std::shared_ptr<const Selvin::Core::AttributionInfo>;

        // Retries of the push token: the first wait and the longest, in milliseconds.
        static constexpr int TokenRetryDelay = 1000;
        static constexpr int TokenRetryMaxDelay = 64000;
        static constexpr int TokenMaxRetries = 10;

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(AppService& app, ConfigService& config, NetworkService& network,
                       Platform::Application& application, Platform::Clock& clock);

        const Platform::ReactiveProperty<AttributionValue>& AttributionInfo() const { return _attributionInfo; }

    protected:
        Platform::Task<> InitializeAsync() override;
        void Terminate() override;

    private:
        void OnAttributionChanged(const Platform::Attribution::AttributionData& attribution);
        Platform::Task<> SetPushTokenWhenReachable();
        Platform::Task<> SetPushToken();
        // Waits in scaled time, measured once per frame.
        Platform::Task<> WaitScaled(int milliseconds);

        AppService* _app = nullptr;
        ConfigService* _config = nullptr;
        NetworkService* _network = nullptr;
        Platform::Application* _application = nullptr;
        Platform::Clock* _clock = nullptr;
        std::vector<Platform::Subscription> _disposers;
        Platform::ReactiveProperty<AttributionValue> _attributionInfo;
    };
}
