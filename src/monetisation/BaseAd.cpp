/*
 * Runs an ad unit's load loop in the background: LoadNext marks the unit as not loaded and starts
 * a run, which awaits the derived class's Load until one succeeds or the attempts run out, and the
 * outcome is raised as an event.
 */
#include "monetisation/BaseAd.h"

#include "platform/async/Scheduler.h"
#include "platform/async/WithCancellation.h"

namespace Korvane::Orlath::Ad
{
    BaseAd::BaseAd(Providers::IAdProvider* provider, std::string id, int maxRetries)
        : _provider(provider), _maxRetries(maxRetries), _id(std::move(id))
    {
    }

    void BaseAd::LoadNext()
    {
        _isLoaded = false;
        if (_provider == nullptr)
        {
            OnLoadRunFailed.Raise(*this);
            return;
        }
        LoadRun().Forget();
    }

    Platform::Task<> BaseAd::LoadRun()
    {
        // A newer run takes over: this one stops at its next step.
        const std::uint64_t run = ++_run;
        const auto lifetime = Lifetime();
        for (int attempt = 0; !_isLoaded && attempt < _maxRetries; ++attempt)
        {
            const bool loaded = co_await Platform::WithCancellation(Load(), lifetime);
            // The counter may have moved during the await; a stale result must not mark the unit
            // as loaded.
            if (run != _run)
                co_return;
            if (loaded)
            {
                _isLoaded = true;
                OnAdLoaded.Raise(*this);
            }
            else
            {
                // The shift doubles the wait: attempts 0, 1 and 2 wait 100, 200 and 400 ms. The
                // last failed attempt waits too, so OnLoadRunFailed comes after that wait.
                co_await Platform::Delay(FirstRetryWaitMs << attempt, lifetime);
                if (run != _run)
                    co_return;
            }
        }
        if (!_isLoaded)
            OnLoadRunFailed.Raise(*this);
    }

    ::Quorvex::Dictionary BaseAd::GetImpressionInfo() const
    {
        return {{"tracker_type", TrackerType()}, {"networkName", NetworkName()}, {"adUnitId", _id}};
    }
}
