#pragma once

#include "monetisation/QuorvexEditorMoq.h"
#include "monetisation/QuorvexPlatformAPI.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The platforms the campaign SDK tells apart; another value is a platform it does not support.
enum class RunningPlatform : std::int32_t
{
    Android = 0,
    IPhone = 1,
    Editor = 2,
};

// "Android", "IPhone", "Editor", or the number of a value without a name.
std::string ToString(RunningPlatform platform);

// The static facade through which the game talks to the campaign SDK. Until InitializeSdk sets
// the platform object (once, for the process), every member is inert: setters and actions do
// nothing, getters and queries answer their type's default.
class QuorvexManager
{
public:
    // Null until InitializeSdk has set it.
    static ::QuorvexPlatformAPI* QuorvexPlatformAPI();

    // Chooses the platform object on the first call (the editor holds the given canned source;
    // an unsupported platform logs "[Quorvex]: Unsupported platform '{0}'" and gets none), then
    // initialises it. A later call keeps the first object and initialises it again.
    static void InitializeSdk(const std::string& appName, const std::string& configPath,
                              const std::optional<std::string>& clientId,
                              std::shared_ptr<Quorvex::QuorvexEditorMoq> moq, RunningPlatform platform);
    static void InitializeSdk(const std::string& appName, const std::string& configPath,
                              const std::optional<std::string>& clientId, RunningPlatform platform);

    static Quorvex::Environment environment();
    static void environment(Quorvex::Environment value);
    static Quorvex::SubscriptionStatus subscriptionStatus();
    static void subscriptionStatus(Quorvex::SubscriptionStatus value);
    static Quorvex::InAppStatus inAppStatus();
    static void inAppStatus(Quorvex::InAppStatus value);
    static bool isLoggingEnabled();
    static void isLoggingEnabled(bool value);
    static std::optional<std::string> referrerId();
    static void referrerId(const std::optional<std::string>& value);
    static Quorvex::Limits limits();
    static std::optional<std::string> clientId();
    static bool IsSdkInitialized();

    static void Setup();
    static void Sync();
    static void SetupConversionTracker(const std::string& revenuePerCountryPath, const std::string& revenueLevelsPath,
                                       const std::string& defaultCurrencyRatesPath,
                                       const std::string& subscriptionMultipliersPath);
    static std::shared_ptr<Quorvex::ICampaign> CampaignFor(const std::string& eventName);
    static std::optional<Quorvex::CampaignImpression> LastImpressionFor(Quorvex::CampaignType campaignType,
                                                                        const std::string& campaignName,
                                                                        const std::string& eventName);
    static void PresentCrossPromoCampaign(const Quorvex::ICampaign& campaign, double timeout,
                                          Quorvex::CrossPromoCallback callback);
    static void OpenCrossPromoCampaign(const Quorvex::ICampaign& campaign);
    static void PresentInAppCampaign(const Quorvex::ICampaign& campaign, double timeout,
                                     Quorvex::InAppCreativeCallback callback);
    static void ClosePresentedInAppCreative();
    static void TrackAppLaunch();
    static void TrackImpression(Quorvex::CampaignType campaignType);
    static void TrackImpressionWithInfo(Quorvex::CampaignType campaignType, const Quorvex::Dictionary& info);
    static void TrackImpressionFailFor(Quorvex::CampaignType campaignType, const std::string& reason);
    static void TrackClickFor(Quorvex::CampaignType campaignType);
    static void TrackPurchaseClickFor(Quorvex::CampaignType campaignType, const std::string& productId);
    static void TrackSubscriptionActivation(bool isTrial, const std::string& productId, const std::string& price,
                                            const std::string& currency, const std::string& period);
    static void TrackInAppFor(const std::string& productId, const std::string& price, const std::string& currency);
    static void SavePurchasedProduct(const std::string& productId);
    static std::vector<Quorvex::ContentItem> GetContentList(const std::string& group, const std::string& key,
                                                            const std::vector<std::string>& tags);
    static std::optional<Quorvex::ContentItem> GetEarliestContent(const std::string& group, const std::string& key);
    static std::optional<Quorvex::ContentItem> GetLatestContent(const std::string& group, const std::string& key);

private:
    // Lets tests start again without a platform object.
    friend struct QuorvexManagerReset;
    static void ForgetPlatform();
};
