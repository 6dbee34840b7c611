/*
 * Forwards the game's static calls to one platform object held for the whole process.
 * InitializeSdk creates that object, picking its class from the platform argument, and then
 * initialises it. The property, action and query members go through Api(), which falls back to an
 * inert object, so they need no null check of their own. A value set before InitializeSdk goes to
 * the inert object and is not carried over to the platform object created later. The holder is
 * read and written without a lock, so InitializeSdk has to finish before other threads call in.
 */
#include "monetisation/QuorvexManager.h"

#include "monetisation/QuorvexAndroid.h"
#include "monetisation/QuorvexEditor.h"
#include "monetisation/QuorvexiOS.h"
#include "platform/log/Log.h"

using namespace Quorvex;

namespace
{
    std::unique_ptr<::QuorvexPlatformAPI>& Current()
    {
        // Built on the first call, so code that runs during static initialisation can already
        // reach it. It is handed out by reference because InitializeSdk fills this same pointer
        // and ForgetPlatform empties it.
        static std::unique_ptr<::QuorvexPlatformAPI> current;
        return current;
    }

    // The platform object, or one that answers defaults while there is none.
    ::QuorvexPlatformAPI& Api()
    {
        // Kept apart from Current(), so QuorvexManager::QuorvexPlatformAPI() still answers null
        // while forwarded calls have an object to land on.
        static QuorvexInertAPI inert;
        auto& current = Current();
        // Decided anew on each call, so forwarding switches to the platform object as soon as
        // InitializeSdk has stored it. Both branches give a reference to the base class and
        // nothing is copied.
        return current ? *current : inert;
    }
}

std::string ToString(RunningPlatform platform)
{
    // There is no default label, so a compiler that checks enum switches can point out a platform
    // added later but not named here.
    switch (platform)
    {
    case RunningPlatform::Android:
        return "Android";
    case RunningPlatform::IPhone:
        return "IPhone";
    case RunningPlatform::Editor:
        return "Editor";
    }
    // Reached by a value cast from a number without an enumerator: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(platform));
}

::QuorvexPlatformAPI* QuorvexManager::QuorvexPlatformAPI()
{
    // The holder keeps ownership, so the caller must not delete the pointer, and it dangles once
    // ForgetPlatform has run.
    return Current().get();
}

void QuorvexManager::ForgetPlatform()
{
    // Destroys the platform object, after which the next InitializeSdk chooses a platform afresh.
    Current().reset();
}

void QuorvexManager::InitializeSdk(const std::string& appName, const std::string& configPath,
                                   const std::optional<std::string>& clientId, std::shared_ptr<QuorvexEditorMoq> moq,
                                   RunningPlatform platform)
{
    // Bound by reference, so the assignments below fill the holder that Api() reads.
    auto& current = Current();
    // An object already held wins over the arguments. If the first call chose Android, a second
    // call with Editor builds nothing and leaves moq unused, but still runs the initialisation
    // below on the Android object.
    if (!current)
    {
        switch (platform)
        {
        case RunningPlatform::Editor:
            // Only the editor object receives moq; on the other paths the pointer is simply
            // released when the call returns.
            current = std::make_unique<QuorvexEditor>(std::move(moq));
            break;
        case RunningPlatform::IPhone:
            current = std::make_unique<QuorvexiOS>();
            break;
        case RunningPlatform::Android:
            current = std::make_unique<QuorvexAndroid>();
            break;
        // A value such as 7 ends here and the holder stays empty, so a later call with a supported
        // platform can still create the object.
        default:
            Platform::Log::Warning("[Quorvex]: Unsupported platform '" + ToString(platform) + "'");
            break;
        }
    }
    // Tests the holder instead of calling Api(), so an unsupported platform leads to no
    // initialisation at all, not even of the inert object.
    if (current)
        current->InitializeSdk(appName, configPath, clientId);
}

void QuorvexManager::InitializeSdk(const std::string& appName, const std::string& configPath,
                                   const std::optional<std::string>& clientId, RunningPlatform platform)
{
    // An editor object first created through this overload holds a null moq, and a later call that
    // does pass one will not replace it.
    InitializeSdk(appName, configPath, clientId, nullptr, platform);
}

Environment QuorvexManager::environment()
{
    return Api().environment();
}
void QuorvexManager::environment(Environment value)
{
    Api().environment(value);
}
SubscriptionStatus QuorvexManager::subscriptionStatus()
{
    return Api().subscriptionStatus();
}
void QuorvexManager::subscriptionStatus(SubscriptionStatus value)
{
    Api().subscriptionStatus(value);
}
InAppStatus QuorvexManager::inAppStatus()
{
    return Api().inAppStatus();
}
void QuorvexManager::inAppStatus(InAppStatus value)
{
    Api().inAppStatus(value);
}
bool QuorvexManager::isLoggingEnabled()
{
    return Api().isLoggingEnabled();
}
void QuorvexManager::isLoggingEnabled(bool value)
{
    Api().isLoggingEnabled(value);
}
std::optional<std::string> QuorvexManager::referrerId()
{
    return Api().referrerId();
}
void QuorvexManager::referrerId(const std::optional<std::string>& value)
{
    Api().referrerId(value);
}
Limits QuorvexManager::limits()
{
    return Api().limits();
}
std::optional<std::string> QuorvexManager::clientId()
{
    return Api().clientId();
}
bool QuorvexManager::IsSdkInitialized()
{
    return Api().IsSdkInitialized();
}
void QuorvexManager::Setup()
{
    // A call made before InitializeSdk reaches the inert object and is not repeated afterwards, so
    // it has to come after.
    Api().Setup();
}
void QuorvexManager::Sync()
{
    Api().Sync();
}

void QuorvexManager::SetupConversionTracker(const std::string& revenuePerCountryPath,
                                            const std::string& revenueLevelsPath,
                                            const std::string& defaultCurrencyRatesPath,
                                            const std::string& subscriptionMultipliersPath)
{
    Api().SetupConversionTracker(revenuePerCountryPath, revenueLevelsPath, defaultCurrencyRatesPath,
                                 subscriptionMultipliersPath);
}

std::shared_ptr<ICampaign> QuorvexManager::CampaignFor(const std::string& eventName)
{
    // The result can be null, so check it before dereferencing it for the present and open calls,
    // which take the campaign by reference.
    return Api().CampaignFor(eventName);
}

std::optional<CampaignImpression> QuorvexManager::LastImpressionFor(CampaignType campaignType,
                                                                    const std::string& campaignName,
                                                                    const std::string& eventName)
{
    return Api().LastImpressionFor(campaignType, campaignName, eventName);
}

void QuorvexManager::PresentCrossPromoCampaign(const ICampaign& campaign, double timeout, CrossPromoCallback callback)
{
    // The callback arrives by value and is moved on, which spares a second copy of whatever it
    // captured.
    Api().PresentCrossPromoCampaign(campaign, timeout, std::move(callback));
}

void QuorvexManager::OpenCrossPromoCampaign(const ICampaign& campaign)
{
    Api().OpenCrossPromoCampaign(campaign);
}

void QuorvexManager::PresentInAppCampaign(const ICampaign& campaign, double timeout, InAppCreativeCallback callback)
{
    Api().PresentInAppCampaign(campaign, timeout, std::move(callback));
}

void QuorvexManager::ClosePresentedInAppCreative()
{
    Api().ClosePresentedInAppCreative();
}
void QuorvexManager::TrackAppLaunch()
{
    Api().TrackAppLaunch();
}
void QuorvexManager::TrackImpression(CampaignType campaignType)
{
    Api().TrackImpression(campaignType);
}

void QuorvexManager::TrackImpressionWithInfo(CampaignType campaignType, const Dictionary& info)
{
    Api().TrackImpressionWithInfo(campaignType, info);
}

void QuorvexManager::TrackImpressionFailFor(CampaignType campaignType, const std::string& reason)
{
    Api().TrackImpressionFailFor(campaignType, reason);
}

void QuorvexManager::TrackClickFor(CampaignType campaignType)
{
    Api().TrackClickFor(campaignType);
}

void QuorvexManager::TrackPurchaseClickFor(CampaignType campaignType, const std::string& productId)
{
    Api().TrackPurchaseClickFor(campaignType, productId);
}

void QuorvexManager::TrackSubscriptionActivation(bool isTrial, const std::string& productId, const std::string& price,
                                                 const std::string& currency, const std::string& period)
{
    // Four neighbouring arguments are strings, so swapping price and currency, say, would still
    // compile; keep the order the same here and in QuorvexPlatformAPI.
    Api().TrackSubscriptionActivation(isTrial, productId, price, currency, period);
}

void QuorvexManager::TrackInAppFor(const std::string& productId, const std::string& price, const std::string& currency)
{
    Api().TrackInAppFor(productId, price, currency);
}

void QuorvexManager::SavePurchasedProduct(const std::string& productId)
{
    Api().SavePurchasedProduct(productId);
}

std::vector<ContentItem> QuorvexManager::GetContentList(const std::string& group, const std::string& key,
                                                        const std::vector<std::string>& tags)
{
    return Api().GetContentList(group, key, tags);
}

std::optional<ContentItem> QuorvexManager::GetEarliestContent(const std::string& group, const std::string& key)
{
    return Api().GetEarliestContent(group, key);
}

std::optional<ContentItem> QuorvexManager::GetLatestContent(const std::string& group, const std::string& key)
{
    return Api().GetLatestContent(group, key);
}
