/*
 * Declares the interface that QuorvexManager calls without knowing which platform is running. The
 * Android, iOS, editor and inert classes implement it, and QuorvexManager mirrors its members with
 * static functions that pass their arguments straight on. A member added here therefore needs an
 * implementation in each of those classes, as the manager creates objects of them all, and a
 * forwarding function written by hand.
 */
#pragma once

#include "monetisation/ICampaign.h"
#include "monetisation/QuorvexTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The platform object behind QuorvexManager.
class QuorvexPlatformAPI
{
public:
    // QuorvexManager deletes the platform object through a pointer to this class, so the
    // destructor has to be virtual for the derived part to be destroyed.
    virtual ~QuorvexPlatformAPI() = default;

    // Getter and setter are overloads of one name. A derived class that declares just one of them
    // hides the other from calls made through the derived type.
    virtual Quorvex::Environment environment() = 0;
    virtual void environment(Quorvex::Environment value) = 0;
    virtual Quorvex::SubscriptionStatus subscriptionStatus() = 0;
    virtual void subscriptionStatus(Quorvex::SubscriptionStatus value) = 0;
    virtual Quorvex::InAppStatus inAppStatus() = 0;
    virtual void inAppStatus(Quorvex::InAppStatus value) = 0;
    virtual bool isLoggingEnabled() = 0;
    virtual void isLoggingEnabled(bool value) = 0;
    virtual std::optional<std::string> referrerId() = 0;
    virtual void referrerId(const std::optional<std::string>& value) = 0;
    virtual Quorvex::Limits limits() = 0;
    // There is no setter; a client id enters this interface only as the optional argument of
    // InitializeSdk.
    virtual std::optional<std::string> clientId() = 0;
    virtual bool IsSdkInitialized() = 0;

    // QuorvexManager forwards repeated calls to the same object, so an implementation must expect
    // to be initialised more than once. The editor's canned source is not a parameter because it
    // goes to that class's constructor.
    virtual void InitializeSdk(const std::string& appName, const std::string& configPath,
                               const std::optional<std::string>& clientId) = 0;
    virtual void Setup() = 0;
    virtual void Sync() = 0;
    virtual void SetupConversionTracker(const std::string& revenuePerCountryPath, const std::string& revenueLevelsPath,
                                        const std::string& defaultCurrencyRatesPath,
                                        const std::string& subscriptionMultipliersPath) = 0;
    virtual std::shared_ptr<Quorvex::ICampaign> CampaignFor(const std::string& eventName) = 0;
    virtual std::optional<Quorvex::CampaignImpression> LastImpressionFor(Quorvex::CampaignType campaignType,
                                                                         const std::string& campaignName,
                                                                         const std::string& eventName) = 0;
    // The campaign is only borrowed for the call, so an implementation must not keep the reference
    // beyond it. The callback is passed by value, so it can be stored and run later.
    virtual void PresentCrossPromoCampaign(const Quorvex::ICampaign& campaign, double timeout,
                                           Quorvex::CrossPromoCallback callback) = 0;
    virtual void OpenCrossPromoCampaign(const Quorvex::ICampaign& campaign) = 0;
    virtual void PresentInAppCampaign(const Quorvex::ICampaign& campaign, double timeout,
                                      Quorvex::InAppCreativeCallback callback) = 0;
    virtual void ClosePresentedInAppCreative() = 0;
    virtual void TrackAppLaunch() = 0;
    virtual void TrackImpression(Quorvex::CampaignType campaignType) = 0;
    virtual void TrackImpressionWithInfo(Quorvex::CampaignType campaignType, const Quorvex::Dictionary& info) = 0;
    virtual void TrackImpressionFailFor(Quorvex::CampaignType campaignType, const std::string& reason) = 0;
    virtual void TrackClickFor(Quorvex::CampaignType campaignType) = 0;
    virtual void TrackPurchaseClickFor(Quorvex::CampaignType campaignType, const std::string& productId) = 0;
    // Price is text, so this interface does no number parsing or rounding; the currency travels
    // beside it as a separate string.
    virtual void TrackSubscriptionActivation(bool isTrial, const std::string& productId, const std::string& price,
                                             const std::string& currency, const std::string& period) = 0;
    virtual void TrackInAppFor(const std::string& productId, const std::string& price, const std::string& currency) = 0;
    virtual void SavePurchasedProduct(const std::string& productId) = 0;
    virtual std::vector<Quorvex::ContentItem> GetContentList(const std::string& group, const std::string& key,
                                                             const std::vector<std::string>& tags) = 0;
    // Unlike GetContentList, which can answer with an empty list, the two single-item queries
    // express having no item as an optional without a value.
    virtual std::optional<Quorvex::ContentItem> GetEarliestContent(const std::string& group,
                                                                   const std::string& key) = 0;
    virtual std::optional<Quorvex::ContentItem> GetLatestContent(const std::string& group, const std::string& key) = 0;
};
