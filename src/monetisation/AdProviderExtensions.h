#pragma once

#include "monetisation/IAdProvider.h"
#include "platform/async/Task.h"

namespace Korvane::Orlath::Ad::Providers
{
    class AdProviderExtensions
    {
    public:
        // The provider's start as an awaitable: its first callback answers it. An exception
        // thrown by Initialize reaches the caller directly.
        static Platform::Task<bool> InitAsync(IAdProvider& provider, const Configs::MarketingConfig& config,
                                              const std::string& userId);
    };
}
