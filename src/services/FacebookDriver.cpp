/*
 * Brings the SDK up and forwards events to it with their parameters. The load's result comes from
 * the Init callback unless it is known at once.
 */
#include "services/FacebookDriver.h"

#include "platform/async/TaskCompletionSource.h"
#include "platform/log/Log.h"

namespace Korvane::Orlath::Analytics::Drivers
{
    Platform::Task<bool> FacebookDriver::InternalLoad()
    {
        if (_inEditor)
        {
            return Platform::FromResult(false);
        }
        // An SDK that is already running is used as it is, without a second Init or ActivateApp.
        if (_sdk->IsInitialized())
        {
            return Platform::FromResult(true);
        }
        Platform::TaskCompletionSource<bool> initialised;
        // The callback holds its own shared pointer and not this, so it can run after the driver
        // is gone.
        auto sdk = _sdk;
        _sdk->Init([sdk, initialised] {
            const bool ready = sdk->IsInitialized();
            if (ready)
            {
                sdk->ActivateApp();
            }
            initialised.TrySetResult(ready);
        });
        return initialised.GetTask();
    }

    void FacebookDriver::LogInternal(const std::string& message)
    {
        Platform::Log::Debug(message);
    }

    void FacebookDriver::LogEventInternal(const Korvane::Utilities::Events::AnalyticsEvent& data)
    {
        const auto& parameters = data.GetParameters();
        _sdk->LogAppEvent(data.Name(), std::nullopt, {parameters.begin(), parameters.end()});
    }
}
