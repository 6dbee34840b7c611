#pragma once

#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subscription.h"
#include "platform/sdk/IReachability.h"
#include "services/Service.h"
#include "utilities/EnumExtensions.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Korvane::Orlath
{
    // Whether the internet can be reached: checked when asked (at most once a second) and
    // polled every five seconds, published as Reachability.
    class NetworkService : public Korvane::Utilities::Services::Service
    {
    public:
        enum class NetworkState : std::int32_t
        {
            Reachable = 0,
            NotReachable = 1,
        };

        static constexpr float MinUpdateInterval = 1.0f;
        static constexpr float MaxUpdateInterval = 5.0f;

        NetworkService();
        ~NetworkService() override;

        void InjectDependencies(Platform::DiContainer& container);
        // The device's reachability; without one bound, the desktop's network interfaces.
        void Construct(Platform::IReachability* reachability);

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        // Checks again when a second has passed since the last check, then answers.
        bool IsNetworkReachable();

        // A new subscriber gets the current state at once, then each change.
        Platform::ReactiveProperty<NetworkState> Reachability{NetworkState::NotReachable};

        // The debug menu's "Emulate Disable Network": while set, the network counts as gone.
        bool ForceDisabled() const { return _forceDisabled; }
        void SetForceDisabled(bool disabled) { _forceDisabled = disabled; }

        // Seconds of real time since start-up; tests give a clock of their own.
        void SetTimeSource(std::function<double()> now) { _now = std::move(now); }

    protected:
        Platform::Task<> InitializeAsync() override;
        void Terminate() override;

    private:
        void UpdateNetwork();
        Platform::Task<> Poll();

        bool _forceDisabled = false;
        float _lastUpdate = -1;
        Platform::Subscription _logSubscription;
        Platform::IReachability* _reachability = nullptr;
        std::unique_ptr<Platform::IReachability> _defaultReachability;
        std::function<double()> _now;
    };
}

template <>
struct Korvane::Utilities::EnumTraits<Korvane::Orlath::NetworkService::NetworkState>
{
    using E = Korvane::Orlath::NetworkService::NetworkState;
    static constexpr EnumMember<E> Members[] = {{E::Reachable, "Reachable"}, {E::NotReachable, "NotReachable"}};
};
