/*
 * Plain value types that describe a campaign: its kind, screen, products, splash times, limits and
 * impression counts. The structs only hold data and check nothing, so code that fills them must
 * keep the values sensible. Each compares member by member, and optional members keep "absent"
 * apart from "empty". The two callback types at the end carry a yes-or-no answer back when a
 * presented campaign ends.
 */
#pragma once

#include "monetisation/QuorvexObject.h"
#include "services/QuorvexStatus.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quorvex
{
    // The numbers are written out, so reordering the names changes nothing; a new state needs a
    // number of its own.
    enum class SubscriptionStatus : std::int32_t
    {
        Inactive = 0,
        Trial = 1,
        Paid = 2,
        ExpiredTrial = 3,
        ExpiredPaid = 4,
    };

    enum class CampaignType : std::int32_t
    {
        // Unknown sits outside the run from 0 to 10. A zero-initialised CampaignType is therefore
        // Subscription, not Unknown, so code must set Unknown explicitly.
        Unknown = -1,
        Subscription = 0,
        MultiSubscription = 1,
        Interstitial = 2,
        RateReview = 3,
        External = 4,
        CrossPromo = 5,
        Notification = 6,
        RewardedVideo = 7,
        Banner = 8,
        InApp = 9,
        ExternalInApp = 10,
    };

    enum class BannerPosition : std::int32_t
    {
        Top = 0,
        Bottom = 1,
    };

    enum class SplashscreenType : std::int32_t
    {
        No = 0,
        Popup = 1,
        LoaderSplash = 2,
    };

    enum class ScreenType : std::int32_t
    {
        Custom = 0,   // a screen the game draws itself
        Creative = 1, // a screen the SDK renders
    };

    enum class DestinationType : std::int32_t
    {
        Application = 0,
        Link = 1,
    };

    struct Limits
    {
        double globalInterval = 0.0;
        double sessionsInterval = 0.0;
        double interstitialInterval = 0.0;
        std::int32_t impressionsPerSession = 0;
        std::int32_t interstitialsPerSession = 0;

        bool operator==(const Limits&) const = default;
    };

    // Times in seconds.
    struct InterstitialSplashscreen
    {
        // By default there is no splash and all four times are zero. Nothing here ties the times
        // together, such as minTime to maxTime.
        SplashscreenType type = SplashscreenType::No;
        double minTime = 0.0;
        double maxTime = 0.0;
        double exactTime = 0.0;
        double timeout = 0.0;

        bool operator==(const InterstitialSplashscreen&) const = default;
    };

    struct Destination
    {
        DestinationType type = DestinationType::Application;
        std::string value;

        bool operator==(const Destination&) const = default;
    };

    struct CampaignScreen
    {
        ScreenType type = ScreenType::Custom;
        std::string screenId;
        // An absent dictionary and an empty one compare as different screens.
        std::optional<Dictionary> attributes;

        bool operator==(const CampaignScreen&) const = default;
    };

    struct InAppProduct
    {
        std::optional<std::string> productID;
        // The product's JSON description.
        std::optional<Dictionary> context;

        bool operator==(const InAppProduct&) const = default;
    };

    // Equality also looks at the attributes, which the dictionary form drops, so two unequal
    // impressions can give the same dictionary.
    struct CampaignImpression
    {
        std::string campaignName;
        std::int32_t impressionNumber = 0;
        std::int32_t sessionImpressionNumber = 0;
        std::int32_t campaignTypeImpressionNumber = 0;
        std::int32_t campaignTypeSessionImpressionNumber = 0;
        std::string eventName;
        std::int32_t eventNumber = 0;
        std::int32_t sessionEventNumber = 0;
        std::optional<Dictionary> attributes;

        // The first eight fields under their own names, numbers as decimal text; no attributes.
        StringDictionary ImpressionDataDict() const;

        bool operator==(const CampaignImpression&) const = default;
    };

    struct ContentItem
    {
        std::string key;
        std::string link;
        // Order counts in comparison: previews "a", "b" differ from "b", "a".
        std::vector<std::string> previews;
        std::vector<std::string> tags;

        bool operator==(const ContentItem&) const = default;
    };

    // End a presented campaign. For an in-app creative, result is true when the user chose to buy.
    using CrossPromoCallback = std::function<void(bool result)>;
    using InAppCreativeCallback = std::function<void(bool result)>;
}
