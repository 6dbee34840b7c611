#pragma once

#include "monetisation/QuorvexObject.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/reactive/Event.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Ad
{
    namespace Providers
    {
        class IAdProvider;
    }

    // One ad unit, kept loaded in the background: a load run tries up to its retries with
    // growing waits (100 ms, 200 ms, ... doubling) until a load succeeds.
    class BaseAd
    {
    public:
        static constexpr int FirstRetryWaitMs = 100;
        static constexpr const char* Tracker = "applovin";

        BaseAd(Providers::IAdProvider* provider, std::string id, int maxRetries);
        virtual ~BaseAd() = default;
        BaseAd(const BaseAd&) = delete;
        BaseAd& operator=(const BaseAd&) = delete;

        const std::string& Id() const { return _id; }
        virtual bool IsLoaded() const { return _isLoaded; }
        std::int32_t LatestError() const { return _latestError; }

        virtual std::string TrackerType() const { return Tracker; }
        virtual void TrackerType(std::string) {}
        virtual std::string NetworkName() const { return _networkName; }
        virtual void NetworkName(std::string name) { _networkName = std::move(name); }

        // The unit, after each load that succeeded.
        Platform::Event<BaseAd&> OnAdLoaded;
        // The unit, when a load run has used up its attempts without a load.
        Platform::Event<BaseAd&> OnLoadRunFailed;

        // Starts a new load run (the unit reads as not loaded until it succeeds) and returns.
        void LoadNext();

        // "tracker_type", "networkName" and "adUnitId".
        ::Quorvex::Dictionary GetImpressionInfo() const;

        // Completes source with result and keeps errorCode, only for this unit's id.
        template <class T>
        void SetResult(const Platform::TaskCompletionSource<T>& source, const std::string& id, T result, int errorCode)
        {
            if (id != _id)
                return;
            _latestError = errorCode;
            source.TrySetResult(std::move(result));
        }

        virtual void Terminate() { _isLoaded = false; }

    protected:
        virtual Platform::Task<bool> Load() = 0;

        // Cancelled when the unit goes: its routines end with it.
        Platform::CancellationToken Lifetime() const { return _lifetime.OwnerToken(); }

        Providers::IAdProvider* _provider;
        int _maxRetries;

    private:
        Platform::Task<> LoadRun();

        std::string _id;
        bool _isLoaded = false;
        std::int32_t _latestError = 0;
        std::string _networkName;
        std::uint64_t _run = 0;
        Platform::CancellationOwner _lifetime;
    };
}
