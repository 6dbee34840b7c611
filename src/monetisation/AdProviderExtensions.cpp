/*
 * Turns the provider's callback-style start into a task that can be awaited.
 */
#include "monetisation/AdProviderExtensions.h"

#include "platform/async/TaskCompletionSource.h"

namespace Korvane::Orlath::Ad::Providers
{
    Platform::Task<bool> AdProviderExtensions::InitAsync(IAdProvider& provider, const Configs::MarketingConfig& config,
                                                         const std::string& userId)
    {
        Platform::TaskCompletionSource<bool> source;
        // The callback holds its own copy of source, so it can still answer after this method has
        // returned.
        provider.Initialize(config, userId, [source](bool started) { source.TrySetResult(started); });
        return source.GetTask();
    }
}
