#pragma once

#include "platform/sdk/FacebookSdkStandIn.h"
#include "platform/sdk/FirebaseAnalyticsStandIn.h"
#include "platform/sdk/FlurryAnalyticsStandIn.h"

#include <filesystem>
#include <memory>

namespace Platform
{
    // The three analytics SDKs the game sends to. On the desktop each records into its own
    // file of the data folder: "analytics-flurry.jsonl", "analytics-facebook.jsonl",
    // "analytics-firebase.jsonl".
    struct AnalyticsBackends
    {
        std::shared_ptr<FlurryAnalyticsStandIn> Flurry = std::make_shared<FlurryAnalyticsStandIn>();
        std::shared_ptr<FacebookSdkStandIn> Facebook = std::make_shared<FacebookSdkStandIn>();
        std::shared_ptr<FirebaseAnalyticsStandIn> Firebase = std::make_shared<FirebaseAnalyticsStandIn>();

        static AnalyticsBackends InFolder(const std::filesystem::path& folder)
        {
            AnalyticsBackends backends;
            if (!folder.empty())
            {
                backends.Flurry = std::make_shared<FlurryAnalyticsStandIn>(folder / "analytics-flurry.jsonl");
                backends.Facebook = std::make_shared<FacebookSdkStandIn>(folder / "analytics-facebook.jsonl");
                backends.Firebase = std::make_shared<FirebaseAnalyticsStandIn>(folder / "analytics-firebase.jsonl");
            }
            return backends;
        }
    };
}
