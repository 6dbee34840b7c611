/*
 * Puts the campaign service, the network and the profile folder of a screen test under the test's
 * control. A campaign request is logged and answered with None at once, unless its event is listed
 * in Held; then its task stays pending until Answer or Fail settles the oldest one. Held therefore
 * has to be filled before the screen makes the request. Reachability is read from a plain field at
 * the moment it is asked for, and the profile folder lives as long as its object.
 */
#pragma once

#include "monetisation/QuorvexService.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/sdk/IReachability.h"
#include "services/BoosterType.h"
#include "services/ICampaignSdk.h"
#include "services/UserProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace HudTest
{
    using Korvane::Orlath::Profile::BoosterType;
    using Korvane::Orlath::Profile::UserProfile;
    using Korvane::Orlath::Quorvex::CampaignResult;

    // The campaign service as the screen sees it: keeps the events asked for; a held event's
    // request stays open until the test answers it.
    struct CampaignRecorder : Korvane::Orlath::QuorvexService
    {
        using QuorvexService::RequestCampaign;

        // Kept in call order with repeats, for held and unheld events alike; answering a request
        // does not take it out.
        std::vector<std::string> Requests;
        // One queue per event, oldest first; a source leaves its queue when it is settled.
        std::map<std::string, std::vector<Platform::TaskCompletionSource<CampaignResult>>> Open;
        // Looked at only while a request is being made, so taking a name out later leaves the
        // requests already open pending.
        std::vector<std::string> Held;

        Platform::Task<CampaignResult> RequestCampaign(const std::string& eventName) override
        {
            Requests.push_back(eventName);
            if (std::find(Held.begin(), Held.end(), eventName) == Held.end())
                return Platform::FromResult(CampaignResult::None);
            auto& open = Open[eventName];
            open.emplace_back();
            return open.back().GetTask();
        }

        // Answers the oldest open request of the event.
        void Answer(const std::string& eventName, CampaignResult result = CampaignResult::None)
        {
            auto& open = Open[eventName];
            // A fatal assertion returns from this helper alone, so the calling test carries on
            // after the failure. A name that was never requested gets an empty queue from the
            // lookup above and ends here too.
            ASSERT_FALSE(open.empty()) << "no open request of " << eventName;
            // The source leaves the queue before it is settled, so a continuation that runs at
            // once and asks for the same event can append to the queue without touching the source
            // in use.
            auto source = std::move(open.front());
            open.erase(open.begin());
            source.TrySetResult(result);
        }

        // Fails the oldest open request of the event.
        void Fail(const std::string& eventName)
        {
            auto& open = Open[eventName];
            ASSERT_FALSE(open.empty()) << "no open request of " << eventName;
            auto source = std::move(open.front());
            open.erase(open.begin());
            source.TrySetException(std::make_exception_ptr(std::runtime_error("the campaign SDK broke")));
        }

        int Count(const std::string& eventName) const
        {
            return static_cast<int>(std::count(Requests.begin(), Requests.end(), eventName));
        }
    };

    struct NoCampaignSdk : Korvane::Orlath::ICampaignSdk
    {
        void InitializeSdk(const std::string&, const std::string&, Platform::AppPlatform) override {}
        std::optional<std::string> ClientId() const override { return std::nullopt; }
    };

    // The device's network, switched by the test.
    struct SwitchableReachability : Platform::IReachability
    {
        bool Up = true;
        Platform::NetworkReachability InternetReachability() const override
        {
            return Up ? Platform::NetworkReachability::ReachableViaLocalAreaNetwork
                      : Platform::NetworkReachability::NotReachable;
        }
    };

    // A folder of its own for the player's profile, removed afterwards.
    struct ProfileFolder
    {
        std::filesystem::path Path;

        ProfileFolder()
        {
            // The process id keeps test processes apart and the counter keeps folders within one
            // process apart: the third one made ends in "-2".
            static int next = 0;
            Path = std::filesystem::temp_directory_path() /
                   ("numbers-hud-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
            // Clears what an earlier process with the same id may have left; the folder itself is
            // not created here.
            std::filesystem::remove_all(Path);
        }
        ~ProfileFolder() { std::filesystem::remove_all(Path); }
    };

}
