/*
 * Tracks whether the internet can be reached and publishes changes through Reachability. Direct
 * questions and the polling loop both go through UpdateNetwork, which shares one time stamp, so a
 * direct check also postpones the next poll. InitializeAsync makes the first check and starts the
 * loop, which runs until the service is terminated or destroyed.
 */
#include "services/NetworkService.h"

#include "platform/async/Scheduler.h"
#include "platform/scene/Clock.h"
#include "platform/sdk/InterfaceReachability.h"
#include "services/ConfigService.h"

namespace Korvane::Orlath
{
    using Korvane::Utilities::EnumExtensions::ToString;

    NetworkService::NetworkService()
        : _now([] {
              // Without a current clock the time reads 0.
              const Platform::Clock* clock = Platform::Clock::Current();
              return clock ? clock->RealtimeSinceStartup() : 0.0;
          })
    {
    }

    NetworkService::~NetworkService() = default;

    void NetworkService::InjectDependencies(Platform::DiContainer& container)
    {
        // The base class's Construct is named explicitly, since this class's own Construct hides
        // it.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &NetworkService::Construct);
    }

    void NetworkService::Construct(Platform::IReachability* reachability)
    {
        _reachability = reachability;
    }

    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> NetworkService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<ConfigService>();
    }

    bool NetworkService::IsNetworkReachable()
    {
        UpdateNetwork();
        return Reachability.Value() == NetworkState::Reachable;
    }

    void NetworkService::UpdateNetwork()
    {
        const float now = static_cast<float>(_now());
        // With _lastUpdate starting at -1, a first check at time 0 passes, as 0 - (-1) is not
        // below 1. After a check at 10.0, a call at 10.6 returns early and the published state
        // stays as it was; this also delays the effect of SetForceDisabled.
        if (now - _lastUpdate < MinUpdateInterval)
        {
            return;
        }
        if (!_reachability)
        {
            // The fallback is owned here, while a bound reachability is only pointed to.
            _defaultReachability = std::make_unique<Platform::InterfaceReachability>();
            _reachability = _defaultReachability.get();
        }
        const bool reachable =
            !_forceDisabled && _reachability->InternetReachability() != Platform::NetworkReachability::NotReachable;
        const NetworkState state = Reachability.Value();
        if (state == NetworkState::NotReachable && reachable)
        {
            Reachability.SetValue(NetworkState::Reachable);
        }
        else if (state == NetworkState::Reachable && !reachable)
        {
            Reachability.SetValue(NetworkState::NotReachable);
        }
        _lastUpdate = now;
    }

    Platform::Task<> NetworkService::InitializeAsync()
    {
        // Subscribed before the first check, so that a change found by that check is logged too.
        _logSubscription = Reachability.Subscribe(
            [this](const NetworkState& state) { Log("NetworkState changed to " + ToString(state)); });
        UpdateNetwork();
        Scope().Start(Poll());
        co_return;
    }

    Platform::Task<> NetworkService::Poll()
    {
        // Bound to the service's object: destroying it cancels the frame wait and ends the loop
        // without touching the service again.
        const Platform::CancellationToken token = DestroyCancellationToken();
        while (!Terminated())
        {
            // A direct check at 13.0 moves a poll due at 15.0 to 18.0.
            while (static_cast<float>(_now()) - _lastUpdate < MaxUpdateInterval)
            {
                co_await Platform::NextFrame(token);
                if (Terminated())
                {
                    co_return;
                }
            }
            UpdateNetwork();
        }
    }

    void NetworkService::Terminate()
    {
        Service::Terminate();
        _logSubscription.Dispose();
    }
}
