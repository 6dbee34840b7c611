#include "monetisation/QuorvexTypes.h"

#include <array>
#include <string_view>

namespace Quorvex
{
    namespace
    {
        template <std::size_t N>
        std::string Name(std::int32_t value, std::int32_t first, const std::array<std::string_view, N>& names)
        {
            const auto index = static_cast<std::int64_t>(value) - first;
            if (index >= 0 && index < static_cast<std::int64_t>(N))
                return std::string(names[static_cast<std::size_t>(index)]);
            return std::to_string(value);
        }

        template <typename E>
        std::int32_t Value(E value)
        {
            return static_cast<std::int32_t>(value);
        }
    }

    std::string ToString(Environment value)
    {
        return Name<2>(Value(value), 0, {"Production", "Staging"});
    }

    std::string ToString(SubscriptionStatus value)
    {
        return Name<5>(Value(value), 0, {"Inactive", "Trial", "Paid", "ExpiredTrial", "ExpiredPaid"});
    }

    std::string ToString(InAppStatus value)
    {
        return Name<2>(Value(value), 0, {"NeverPurchased", "Purchased"});
    }

    std::string ToString(CampaignType value)
    {
        return Name<12>(Value(value), -1,
                        {"Unknown", "Subscription", "MultiSubscription", "Interstitial", "RateReview", "External",
                         "CrossPromo", "Notification", "RewardedVideo", "Banner", "InApp", "ExternalInApp"});
    }

    std::string ToString(BannerPosition value) { return Name<2>(Value(value), 0, {"Top", "Bottom"}); }

    std::string ToString(SplashscreenType value)
    {
        return Name<3>(Value(value), 0, {"No", "Popup", "LoaderSplash"});
    }

    std::string ToString(ScreenType value) { return Name<2>(Value(value), 0, {"Custom", "Creative"}); }

    std::string ToString(DestinationType value) { return Name<2>(Value(value), 0, {"Application", "Link"}); }

    StringDictionary CampaignImpression::ImpressionDataDict() const
    {
        StringDictionary data;
        data.Set("campaignName", campaignName);
        data.Set("impressionNumber", std::to_string(impressionNumber));
        data.Set("sessionImpressionNumber", std::to_string(sessionImpressionNumber));
        data.Set("campaignTypeImpressionNumber", std::to_string(campaignTypeImpressionNumber));
        data.Set("campaignTypeSessionImpressionNumber", std::to_string(campaignTypeSessionImpressionNumber));
        data.Set("eventName", eventName);
        data.Set("eventNumber", std::to_string(eventNumber));
        data.Set("sessionEventNumber", std::to_string(sessionEventNumber));
        return data;
    }
}
