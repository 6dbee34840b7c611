/*
 * Bridges the provider's callbacks to awaitable tasks for loading and showing a full-screen ad.
 * Load gives the retry loop in BaseAd a bool, while ShowAsync hands the show's callbacks to the
 * derived class's OnShowResult. Finish completes the awaited result and starts the next load.
 */
#include "monetisation/FullScreenAd.h"

#include "monetisation/IAdProvider.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/async/WithCancellation.h"
#include "platform/audio/AudioSource.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::Ad
{
    bool FullScreenAd::HasAd() const
    {
        return _provider != nullptr && IsLoaded() && Ready();
    }

    Platform::Task<bool> FullScreenAd::Load()
    {
        Platform::TaskCompletionSource<bool> source;
        try
        {
            ProviderLoad(Id(), [this, source](bool loaded, const std::string& unit, std::optional<int> code) {
                // The name is stored before the task completes and the events fire, so their
                // handlers can already read it.
                NetworkName(_provider->GetNetworkName(unit).value_or(""));
                SetResult(source, unit, loaded, loaded ? 0 : code.value_or(0));
                (loaded ? OnLoaded : OnLoadFailed).Raise(*this);
            });
        }
        catch (...)
        {
            // A provider call that throws counts as a failed load, so the run goes on to its retry
            // wait.
            source.TrySetResult(false);
        }
        return source.GetTask();
    }

    Platform::Task<AdResult> FullScreenAd::ShowAsync()
    {
        if (_provider == nullptr || !HasAd())
            co_return AdResult::Failed;
        // Shared with the callback, which may still come after this coroutine has ended.
        auto show = std::make_shared<Show>();
        const bool wasPaused = Platform::Audio::Paused();
        struct Restore
        {
            // Puts back the earlier state on each way out, cancellation included: audio that was
            // paused before the show stays paused.
            bool Paused;
            ~Restore() { Platform::Audio::SetPaused(Paused); }
        } restore{wasPaused};
        try
        {
            ProviderShow(Id(), [this, show](AdInternalResult result, const std::string& unit, std::optional<int>) {
                OnShowResult(*show, result, unit);
            });
            Platform::Audio::SetPaused(true);
            co_return co_await Platform::WithCancellation(show->Source.GetTask(), Lifetime());
        }
        catch (const Platform::OperationCanceledException&)
        {
            throw;
        }
        catch (...)
        {
            // An exception becomes a Failed result; the task is complete after this, so its result
            // can be read below without waiting.
            show->Source.TrySetResult(AdResult::Failed);
        }
        co_return show->Source.GetTask().Result();
    }

    void FullScreenAd::Finish(Show& show, AdResult result, const std::string& unitId)
    {
        SetResult(show.Source, unitId, result, 0);
        LoadNext();
    }

    void FullScreenAd::ThrowUnexpected(AdInternalResult result, const char* className) const
    {
        if (result == AdInternalResult::None)
            throw Korvane::Utilities::InvalidOperationException(std::string("Add inner result is none in ") +
                                                                className + ". Check the code.");
        throw Korvane::Utilities::ArgumentOutOfRangeException("result", static_cast<std::int64_t>(result));
    }
}
