#pragma once

#include "platform/engine/Application.h"

#include <optional>
#include <string>

namespace Korvane::Orlath
{
    // The campaign SDK's start-up as AppService uses it. The campaign layer implements it on
    // its facade (in the editor it hands over the canned campaign source).
    class ICampaignSdk
    {
    public:
        virtual ~ICampaignSdk() = default;

        virtual void InitializeSdk(const std::string& appName, const std::string& configPath,
                                   Platform::AppPlatform platform) = 0;
        // The client id the SDK gave this install; none before initialisation.
        virtual std::optional<std::string> ClientId() const = 0;
    };
}
