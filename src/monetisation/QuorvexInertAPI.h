#pragma once

#include "monetisation/QuorvexPlatformAPI.h"

// A platform object that does nothing: setters and actions are ignored, getters and queries
// answer their type's default (null, false, 0, zeroed limits, no campaign, an empty list).
class QuorvexInertAPI : public QuorvexPlatformAPI
{
public:
    Quorvex::Environment environment() override { return {}; }
    void environment(Quorvex::Environment) override {}
    Quorvex::SubscriptionStatus subscriptionStatus() override { return {}; }
    void subscriptionStatus(Quorvex::SubscriptionStatus) override {}
    Quorvex::InAppStatus inAppStatus() override { return {}; }
    void inAppStatus(Quorvex::InAppStatus) override {}
    bool isLoggingEnabled() override { return false; }
    void isLoggingEnabled(bool) override {}
    std::optional<std::string> referrerId() override { return std::nullopt; }
    void referrerId(const std::optional<std::string>&) override {}
    Quorvex::Limits limits() override { return {}; }
    std::optional<std::string> clientId() override { return std::nullopt; }
    bool IsSdkInitialized() override { return false; }

    void InitializeSdk(const std::string&, const std::string&, const std::optional<std::string>&) override {}
    void Setup() override {}
    void Sync() override {}
    void SetupConversionTracker(const std::string&, const std::string&, const std::string&, const std::string&) override
    {
    }
    std::shared_ptr<Quorvex::ICampaign> CampaignFor(const std::string&) override { return nullptr; }
    std::optional<Quorvex::CampaignImpression> LastImpressionFor(Quorvex::CampaignType, const std::string&,
                                                                 const std::string&) override
    {
        return std::nullopt;
    }
    void PresentCrossPromoCampaign(const Quorvex::ICampaign&, double, Quorvex::CrossPromoCallback) override {}
    void OpenCrossPromoCampaign(const Quorvex::ICampaign&) override {}
    void PresentInAppCampaign(const Quorvex::ICampaign&, double, Quorvex::InAppCreativeCallback) override {}
    void ClosePresentedInAppCreative() override {}
    void TrackAppLaunch() override {}
    void TrackImpression(Quorvex::CampaignType) override {}
    void TrackImpressionWithInfo(Quorvex::CampaignType, const Quorvex::Dictionary&) override {}
    void TrackImpressionFailFor(Quorvex::CampaignType, const std::string&) override {}
    void TrackClickFor(Quorvex::CampaignType) override {}
    void TrackPurchaseClickFor(Quorvex::CampaignType, const std::string&) override {}
    void TrackSubscriptionActivation(bool, const std::string&, const std::string&, const std::string&,
                                     const std::string&) override
    {
    }
    void TrackInAppFor(const std::string&, const std::string&, const std::string&) override {}
    void SavePurchasedProduct(const std::string&) override {}
    std::vector<Quorvex::ContentItem> GetContentList(const std::string&, const std::string&,
                                                     const std::vector<std::string>&) override
    {
        return {};
    }
    std::optional<Quorvex::ContentItem> GetEarliestContent(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<Quorvex::ContentItem> GetLatestContent(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};
