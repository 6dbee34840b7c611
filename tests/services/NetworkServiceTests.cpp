/*
 * Runs a real NetworkService on a fake device and a hand-set clock, to pin when it asks the device
 * and when it only repeats its last answer. NetworkRoot loads the service, which makes the first
 * check at time 0; the tests then move the clock and either question the service or run an engine
 * frame. No real time passes, so the speed of the machine doesn't matter.
 */
#include "DeviceServicesSupport.h"
#include "platform/sdk/IReachability.h"
#include "services/NetworkService.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Korvane::Orlath;
using namespace DeviceTest;

namespace
{
    class FakeReachability : public Platform::IReachability
    {
    public:
        Platform::NetworkReachability InternetReachability() const override
        {
            return Up ? Platform::NetworkReachability::ReachableViaCarrierDataNetwork
                      : Platform::NetworkReachability::NotReachable;
        }
        bool Up = true;
    };

    // A loaded network service on a device the test switches, with a clock the test sets.
    struct NetworkRoot : Root
    {
        NetworkRoot()
        {
            // Device, settings and time source have to be in place before Load, because loading
            // already makes the first check.
            Bind<Platform::IReachability>(device);
            AddConfig();
            network.SetTimeSource([this] { return now; });
            Load(network);
        }

        FakeReachability device;
        double now = 0;
        NetworkService& network = Add<NetworkService>();
    };
}

TEST(NetworkService, TheStateFollowsTheDeviceAtTheChecksThatTheTimingRulesAllow)
{
    NetworkRoot root;
    auto& network = root.network;
    auto& device = root.device;
    auto& now = root.now;

    using S = NetworkService::NetworkState;
    std::vector<S> published;
    // The service is loaded by now, so the subscription hands over the current state at once; that
    // is the first entry.
    auto subscription = network.Reachability.Subscribe([&](const S& state) { published.push_back(state); });
    EXPECT_EQ(published, std::vector<S>{S::Reachable}) << "the first check runs during the load";

    enum class Check
    {
        Ask,
        Frame,
    };
    struct Step
    {
        double Time;
        bool DeviceUp;
        bool ForceDisabled;
        Check How;
        S Expected;
    };
    // Both waits count from the last check of either kind. The question at 1.0 checks, so the poll
    // is due at 1.0 + 5 = 6.0 and the frame at 5.9 changes nothing; the check at 8.0 likewise
    // moves the next poll to 13.0.
    const std::vector<Step> steps = {
        {0.5, false, false, Check::Ask, S::Reachable},     // within a second of the last check
        {1.0, false, false, Check::Ask, S::NotReachable},  // a second has passed
        {1.5, true, false, Check::Frame, S::NotReachable}, // the poll waits five seconds
        {5.9, true, false, Check::Frame, S::NotReachable},
        {6.0, true, false, Check::Frame, S::Reachable},  // the poll's check
        {6.5, true, true, Check::Ask, S::Reachable},     // forced off, but too soon
        {7.0, true, true, Check::Ask, S::NotReachable},  // forced off whatever the device says
        {8.0, true, false, Check::Ask, S::Reachable},    // cleared: back at the next check
        {8.5, false, false, Check::Frame, S::Reachable}, // lost and back between two checks...
        {9.0, true, false, Check::Frame, S::Reachable},
        {13.0, true, false, Check::Frame, S::Reachable}, // ...is never seen
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.Time);
        now = step.Time;
        device.Up = step.DeviceUp;
        // Setting the flag starts no check: at 6.5 it is on, yet the state stays Reachable until
        // the question at 7.0.
        network.SetForceDisabled(step.ForceDisabled);
        if (step.How == Check::Ask)
        {
            EXPECT_EQ(network.IsNetworkReachable(), step.Expected == S::Reachable);
        }
        else
        {
            root.engine.RunFrame();
        }
        EXPECT_EQ(network.Reachability.Value(), step.Expected);
    }
    // Only changes are published. The checks at 0, 1.0, 6.0, 7.0 and 8.0 give the five entries;
    // the one at 13.0 finds the same state and adds none.
    EXPECT_EQ(published, (std::vector<S>{S::Reachable, S::NotReachable, S::Reachable, S::NotReachable, S::Reachable}));
    EXPECT_TRUE(root.log.Contains("[LOG][NetworkService]: NetworkState changed to NotReachable"));
    EXPECT_TRUE(root.log.Contains("[LOG][NetworkService]: NetworkState changed to Reachable"));
}

TEST(NetworkService, ThePollEndsOnceTheServiceIsTerminated)
{
    NetworkRoot root;
    auto& network = root.network;
    auto& device = root.device;
    auto& now = root.now;
    root.context->Dispose();
    device.Up = false;
    // Ten seconds after the only check, a poll still running would be due and would find the
    // device down.
    now = 10;
    root.engine.RunFrames(3);
    EXPECT_TRUE(network.Terminated());
    EXPECT_EQ(network.Reachability.Value(), NetworkService::NetworkState::Reachable);
}
