#pragma once

#include "monetisation/ICampaign.h"
#include "monetisation/QuorvexAndroid.h"
#include "monetisation/QuorvexManager.h"
#include "platform/sdk/JavaEnvironment.h"
#include "platform/sdk/QuorvexNativeStandIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

struct QuorvexBridgeReset
{
    static void Reset() { QuorvexAndroid::ForgetNativeManager(); }
};

struct QuorvexManagerReset
{
    static void Reset() { QuorvexManager::ForgetPlatform(); }
};

namespace QuorvexTest
{
    // Equal when both are null, or of the same campaign class with equal fields.
    inline testing::AssertionResult SameCampaign(const Quorvex::ICampaign* a, const Quorvex::ICampaign* b)
    {
        using namespace Quorvex;
        if (!a || !b)
            return a == b ? testing::AssertionSuccess()
                          : testing::AssertionFailure()
                                << (a ? a->ClassName() : "null") << " vs " << (b ? b->ClassName() : "null");
        if (a->ClassName() != b->ClassName())
            return testing::AssertionFailure() << a->ClassName() << " vs " << b->ClassName();
        // The null pointer argument just carries the type T. If a is not a T the check passes, so
        // the one class that fits decides by its own ==. A new campaign class has to join the list
        // below, or two of its objects would count as equal whatever their fields hold.
        auto same = [&]<typename T>(T*) {
            auto* left = dynamic_cast<const T*>(a);
            auto* right = dynamic_cast<const T*>(b);
            return !left || (right && *left == *right);
        };
        const bool equal = same((SubscriptionCampaign*)nullptr) && same((MultiSubscriptionCampaign*)nullptr) &&
                           same((InterstitialCampaign*)nullptr) && same((RateReviewCampaign*)nullptr) &&
                           same((PromoCampaign*)nullptr) && same((RewardedVideoCampaign*)nullptr) &&
                           same((BannerCampaign*)nullptr) && same((InAppCampaign*)nullptr) &&
                           same((ExternalInAppCampaign*)nullptr);
        if (equal)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << a->ClassName() << " '" << a->name() << "' differs in its fields";
    }

    // A Java environment with the native stand-in installed and the bridge started afresh.
    class NativeSide : public testing::Test
    {
    protected:
        void Start(const std::string& script)
        {
            environment = std::make_shared<Platform::JavaEnvironment>();
            standIn = std::make_unique<Platform::QuorvexNativeStandIn>(script);
            standIn->Install(environment);
            Platform::JavaEnvironment::SetCurrent(environment);
            // The bridge's link to the native side is static, so one made in an earlier
            // environment has to be dropped.
            QuorvexBridgeReset::Reset();
        }

        void StartShipped()
        {
            environment = std::make_shared<Platform::JavaEnvironment>();
            // Takes the script from the assets directory; the build must define the macro.
            standIn = Platform::QuorvexNativeStandIn::FromAssets(NUMBERS_ASSETS_DIR);
            standIn->Install(environment);
            Platform::JavaEnvironment::SetCurrent(environment);
            QuorvexBridgeReset::Reset();
        }

        void TearDown() override
        {
            standIn.reset();
            Platform::JavaEnvironment::SetCurrent(nullptr);
            QuorvexBridgeReset::Reset();
            QuorvexManagerReset::Reset();
        }

        // The arguments of the only call of a native method.
        Platform::JavaArgs ArgsOf(const std::string& method) const
        {
            auto calls = environment->CallsOf(method);
            // EXPECT, since ASSERT cannot be used in a function that returns a value. No call
            // gives empty arguments, so check before indexing them.
            EXPECT_EQ(calls.size(), 1u) << method;
            return calls.empty() ? Platform::JavaArgs{} : calls.back().Args;
        }

        std::shared_ptr<Platform::JavaEnvironment> environment;
        std::unique_ptr<Platform::QuorvexNativeStandIn> standIn;
    };

    // A script whose campaigns are the given JSON object text.
    inline std::string ScriptWith(const std::string& campaigns, const std::string& more = "")
    {
        // The second argument is pasted in as it stands, so it must consist of whole JSON members,
        // with a comma after the last.
        return R"({"clientId": "client-7", "presentation": {"result": true, "delayMs": 20}, )" + more +
               R"("campaigns": )" + campaigns + "}";
    }
}
