#pragma once

#include "monetisation/QuorvexPlatformAPI.h"

// The bridge to the SDK's native Android library: every member is a synchronous call on the
// native manager's singleton through the Java bridge, on the caller's thread. The native class,
// its singleton and the two pending completion callbacks are kept for the process.
class QuorvexAndroid final : public QuorvexPlatformAPI
{
public:
    static constexpr const char* ManagerClass = "com.selvin.quorvex.plugin.QuorvexManager";
    static constexpr const char* CallbackInterface = "com.selvin.quorvex.plugin.QuorvexManager$PresentCampaignCallback";
    static constexpr const char* EnvironmentClass = "com.selvin.quorvex.network.Environment";
    static constexpr const char* SubscriptionStateClass = "com.selvin.quorvex.model.config.SubscriptionState";
    static constexpr const char* InAppStatusClass = "com.selvin.quorvex.model.config.InAppStatus";

    // Obtains the native manager when the bridge has not done so yet.
    QuorvexAndroid();

    Quorvex::Environment environment() override;
    void environment(Quorvex::Environment value) override;
    Quorvex::SubscriptionStatus subscriptionStatus() override;
    void subscriptionStatus(Quorvex::SubscriptionStatus value) override;
    Quorvex::InAppStatus inAppStatus() override;
    void inAppStatus(Quorvex::InAppStatus value) override;
    bool isLoggingEnabled() override;
    void isLoggingEnabled(bool value) override;
    std::optional<std::string> referrerId() override;
    void referrerId(const std::optional<std::string>& value) override;
    Quorvex::Limits limits() override;
    std::optional<std::string> clientId() override;
    bool IsSdkInitialized() override;

    void InitializeSdk(const std::string& appName, const std::string& configPath,
                       const std::optional<std::string>& clientId) override;
    void Setup() override;
    void Sync() override;
    void SetupConversionTracker(const std::string& revenuePerCountryPath, const std::string& revenueLevelsPath,
                                const std::string& defaultCurrencyRatesPath,
                                const std::string& subscriptionMultipliersPath) override;
    std::shared_ptr<Quorvex::ICampaign> CampaignFor(const std::string& eventName) override;
    std::optional<Quorvex::CampaignImpression> LastImpressionFor(Quorvex::CampaignType campaignType,
                                                                 const std::string& campaignName,
                                                                 const std::string& eventName) override;
    void PresentCrossPromoCampaign(const Quorvex::ICampaign& campaign, double timeout,
                                   Quorvex::CrossPromoCallback callback) override;
    void OpenCrossPromoCampaign(const Quorvex::ICampaign& campaign) override;
    void PresentInAppCampaign(const Quorvex::ICampaign& campaign, double timeout,
                              Quorvex::InAppCreativeCallback callback) override;
    void ClosePresentedInAppCreative() override;
    void TrackAppLaunch() override;
    void TrackImpression(Quorvex::CampaignType campaignType) override;
    void TrackImpressionWithInfo(Quorvex::CampaignType campaignType, const Quorvex::Dictionary& info) override;
    void TrackImpressionFailFor(Quorvex::CampaignType campaignType, const std::string& reason) override;
    void TrackClickFor(Quorvex::CampaignType campaignType) override;
    void TrackPurchaseClickFor(Quorvex::CampaignType campaignType, const std::string& productId) override;
    void TrackSubscriptionActivation(bool isTrial, const std::string& productId, const std::string& price,
                                     const std::string& currency, const std::string& period) override;
    void TrackInAppFor(const std::string& productId, const std::string& price, const std::string& currency) override;
    void SavePurchasedProduct(const std::string& productId) override;
    std::vector<Quorvex::ContentItem> GetContentList(const std::string& group, const std::string& key,
                                                     const std::vector<std::string>& tags) override;
    std::optional<Quorvex::ContentItem> GetEarliestContent(const std::string& group, const std::string& key) override;
    std::optional<Quorvex::ContentItem> GetLatestContent(const std::string& group, const std::string& key) override;

private:
    // Lets tests start again on a new Java environment.
    friend struct QuorvexBridgeReset;
    static void ForgetNativeManager();
};
