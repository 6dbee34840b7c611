/*
 * Forwards campaign, tracking and content calls to a Java manager object and turns its answers
 * into C++ values. Calls go through Manager(), which finds the Java singleton at first use and
 * keeps it in the process-wide Bridge. Enums travel as integers or as constants of a Java enum
 * class, while lists and attributes arrive as text that QuorvexPayloads parses. Presenting a
 * campaign stores a callback in the Bridge and hands the native side a CompletionProxy that looks
 * it up when the answer comes. One mutex guards the Bridge, and it is released before a callback
 * runs.
 */
#include "monetisation/QuorvexAndroid.h"

#include "monetisation/QuorvexJson.h"
#include "monetisation/QuorvexPayloads.h"
#include "platform/sdk/AndroidPlayer.h"
#include "platform/sdk/JavaClass.h"
#include "platform/sdk/JavaProxy.h"
#include "utilities/Exceptions.h"

#include <mutex>

using namespace Quorvex;
using Platform::JavaArgs;
using Platform::JavaClass;
using Platform::JavaObject;
using Platform::JavaValue;

namespace
{
    // The bridge's process-wide references. The callbacks are read on the native side's thread
    // while the main thread may store the next one, so they are swapped under a lock. The state
    // is never destroyed, so a late answer at exit finds it intact.
    struct Bridge
    {
        // Guards the other members. It is not recursive, so code that holds it must not call
        // Manager().
        std::mutex mutex;
        // Also serves as the sign that manager has been obtained.
        std::optional<JavaClass> nativeClass;
        JavaObject manager;
        CrossPromoCallback crossPromoCallback;
        InAppCreativeCallback inAppCallback;
    };

    Bridge& State()
    {
        // A function-local static, so it is built at first use and only once even when two threads
        // arrive together.
        static Bridge* bridge = new Bridge();
        return *bridge;
    }

    // Returns the reference by value, so callers use it outside the lock and keep a usable one
    // even if ForgetNativeManager runs meanwhile.
    JavaObject Manager()
    {
        auto& bridge = State();
        std::lock_guard lock(bridge.mutex);
        if (!bridge.nativeClass)
        {
            auto nativeClass = JavaClass::Find(QuorvexAndroid::ManagerClass);
            bridge.manager = nativeClass.CallStaticObject("getInstance");
            // Stored last: if the lookup or getInstance throws, nativeClass stays empty and the
            // next call tries again.
            bridge.nativeClass = std::move(nativeClass);
        }
        return bridge.manager;
    }

    JavaObject CurrentActivity()
    {
        // Asked for anew at each call and not kept in the Bridge, because Android may replace the
        // activity while the process lives on.
        return JavaClass::Find(Platform::AndroidPlayer::ClassName).GetStaticObject("currentActivity");
    }

    // The enum's number is what the native side receives, so the values of CampaignType are part
    // of the contract with it.
    JavaValue Type(CampaignType type)
    {
        return JavaValue::Int(static_cast<std::int32_t>(type));
    }

    // The completion callback handed to the native side. The cross-promotion answer takes its
    // stored callback out of its slot and calls it; the in-app one stays until the next presentation.
    class CompletionProxy final : public Platform::JavaProxy
    {
    public:
        using Slot = std::function<void(bool)> Bridge::*;

        // The proxy holds a pointer to a Bridge member, not the callback itself. What gets called
        // is therefore whatever the slot contains when the answer arrives.
        CompletionProxy(Slot slot, bool clearAfterCall)
            : JavaProxy(QuorvexAndroid::CallbackInterface), _slot(slot), _clearAfterCall(clearAfterCall)
        {
        }

        // The method name is ignored, so a call to any method of the interface counts as the
        // answer. The first argument is the result passed on. The callback runs on the calling
        // thread and outside the lock, because it may well present the next campaign, which takes
        // the same mutex.
        JavaValue Invoke(std::string_view, const JavaArgs& args) override
        {
            auto& bridge = State();
            std::function<void(bool)> callback;
            {
                // Cleared before the call, so that a callback stored during it is kept.
                std::lock_guard lock(bridge.mutex);
                callback = bridge.*_slot;
                if (_clearAfterCall)
                    bridge.*_slot = nullptr;
            }
            // The slot is empty when no callback was given, when the answer has already been used
            // up, or after ForgetNativeManager.
            if (!callback)
                return {};
            callback(args.at(0).AsBool());
            return {};
        }

    private:
        Slot _slot;
        bool _clearAfterCall;
    };

    // A status property travels as a constant of a native enum class, told apart by its text.
    struct StatusTable
    {
        const char* ClassName;
        // The position of a constant is its C++ enum value, so the order must follow the enum.
        std::vector<const char*> Constants;
        // Named in the exception when the getter answers null.
        const char* NullName;
        const char* InvalidMessage;
    };

    // Here PROD stands for value 0 and STAGE for value 1.
    const StatusTable EnvironmentTable{
        QuorvexAndroid::EnvironmentClass, {"PROD", "STAGE"}, "Environment", "Invalid environment value: "};
    // Five constants, from INACTIVE as 0 to EXPIRED_PAID as 4. Inserting one in the middle would
    // shift the meaning of those after it.
    const StatusTable SubscriptionTable{QuorvexAndroid::SubscriptionStateClass,
                                        {"INACTIVE", "ACTIVE_TRIAL", "ACTIVE_PAID", "EXPIRED_TRIAL", "EXPIRED_PAID"},
                                        "SubscriptionStatus",
                                        "Invalid subscriptionStatus value: "};
    const StatusTable InAppTable{QuorvexAndroid::InAppStatusClass,
                                 {"NEVER_PURCHASED", "PURCHASED"},
                                 "InAppStatus",
                                 "Invalid inAppStatus value: "};

    // Finds the enum value behind a native constant by comparing texts. Each table name is first
    // resolved to its Java constant and that object's own text is compared, so the match holds
    // even if toString differs from the name. If the environment getter answers the STAGE
    // constant, index 0 does not match, index 1 does, and 1 is returned.
    std::int32_t ReadStatus(const StatusTable& table, const char* getter)
    {
        const JavaObject answer = Manager().CallObject(getter);
        if (answer.IsNull())
            throw Korvane::Utilities::ArgumentNullException(table.NullName);
        const std::string text = answer.ToString();
        const JavaClass statusClass = JavaClass::Find(table.ClassName);
        for (std::size_t i = 0; i < table.Constants.size(); ++i)
            if (statusClass.GetStaticObject(table.Constants[i]).ToString() == text)
                return static_cast<std::int32_t>(i);
        // A constant the table does not know is an error rather than a default, and its text is
        // added to the message.
        throw Korvane::Utilities::ArgumentException(table.InvalidMessage + text);
    }

    void WriteStatus(const StatusTable& table, const char* setter, std::int32_t value)
    {
        JavaObject constant;
        // A value outside the table leaves the reference empty, and the setter is called with
        // that. For the environment table, of size 2, the values 0 and 1 find a constant and 2
        // does not.
        if (value >= 0 && static_cast<std::size_t>(value) < table.Constants.size())
            constant =
                JavaClass::Find(table.ClassName).GetStaticObject(table.Constants[static_cast<std::size_t>(value)]);
        Manager().CallVoid(setter, {JavaValue::Object(constant)});
    }

    // Makes a missing Java string an empty one, for fields that are plain strings. After this the
    // two can no longer be told apart.
    std::string Text(const std::optional<std::string>& text)
    {
        return text.value_or(std::string());
    }

    // The int "getValue" of the object that a getter such as "getType" answers.
    std::int32_t ValueOf(const JavaObject& owner, const char* getter)
    {
        return owner.CallObject(getter).CallInt("getValue");
    }

    // Fills in the type and name that the campaign kinds share, and returns the concrete type so
    // that the caller can set the remaining fields.
    template <typename T>
    std::shared_ptr<T> Begin(CampaignType type, const std::string& name)
    {
        auto campaign = std::make_shared<T>();
        campaign->type(type);
        campaign->name(name);
        return campaign;
    }

    std::shared_ptr<ICampaign> ReadPromo(const JavaObject& details, CampaignType type, const std::string& name)
    {
        auto campaign = Begin<PromoCampaign>(type, name);
        const JavaObject destination = details.CallObject("getDestination");
        // The native number is cast directly, so DestinationType has to use the same values as the
        // Java side.
        campaign->destination.type = static_cast<DestinationType>(ValueOf(destination, "getType"));
        campaign->destination.value = Text(destination.CallString("getValue"));
        return campaign;
    }

    // Works in two passes over the type. The first returns the kinds that have no details or picks
    // the getter for them; the second reads the details into the matching class. A new kind with
    // details needs a case in both.
    std::shared_ptr<ICampaign> ReadCampaign(const JavaObject& manager, std::int32_t typeValue, const std::string& name)
    {
        const auto type = static_cast<CampaignType>(typeValue);
        const char* detailCall = nullptr;
        switch (type)
        {
        case CampaignType::Subscription:
            detailCall = "getCurrentSubscriptionCampaign";
            break;
        case CampaignType::MultiSubscription:
            detailCall = "getCurrentMultiSubscriptionCampaign";
            break;
        case CampaignType::Interstitial:
            detailCall = "getCurrentInterstitialCampaign";
            break;
        case CampaignType::RateReview:
            // Type and name are all there is to this kind, so no details are requested.
            return Begin<RateReviewCampaign>(type, name);
        case CampaignType::External:
            detailCall = "getCurrentExternalCampaign";
            break;
        case CampaignType::CrossPromo:
            detailCall = "getCurrentCrossPromoCampaign";
            break;
        case CampaignType::RewardedVideo:
            return Begin<RewardedVideoCampaign>(type, name);
        case CampaignType::Banner:
            detailCall = "getCurrentBannerCampaign";
            break;
        case CampaignType::InApp:
            detailCall = "getCurrentInAppCampaign";
            break;
        case CampaignType::ExternalInApp:
            detailCall = "getCurrentExternalInAppCampaign";
            break;
        default:
            // A type number this code does not know gives no campaign instead of a half-filled
            // one.
            return nullptr;
        }
        // The details are asked of the manager and not of the answer to provideCampaignFor, which
        // is why the manager is passed in.
        const JavaObject details = manager.CallObject(detailCall);
        if (details.IsNull())
            return nullptr;
        switch (type)
        {
        case CampaignType::Subscription:
        {
            auto campaign = Begin<SubscriptionCampaign>(type, name);
            campaign->screenID = Text(details.CallString("getScreenId"));
            // The attributes cross over as one optional string, handed on unchanged so that the
            // parser also sees when it is missing.
            campaign->attributes = QuorvexPayloads::ReadAttributes(details.CallString("getAttributes"));
            return campaign;
        }
        case CampaignType::MultiSubscription:
        {
            auto campaign = Begin<MultiSubscriptionCampaign>(type, name);
            campaign->screenID = Text(details.CallString("getScreenId"));
            campaign->productIDs = QuorvexPayloads::ReadTexts(details.CallString("getProductIds"));
            campaign->attributes = QuorvexPayloads::ReadAttributes(details.CallString("getAttributes"));
            return campaign;
        }
        case CampaignType::Interstitial:
        {
            auto campaign = Begin<InterstitialCampaign>(type, name);
            // Type and times all belong to this nested object, so it is fetched once and read
            // several times.
            const JavaObject splash = details.CallObject("getSplashscreen");
            campaign->splashscreen.type = static_cast<SplashscreenType>(ValueOf(splash, "getType"));
            campaign->splashscreen.minTime = splash.CallDouble("getMinTime");
            campaign->splashscreen.maxTime = splash.CallDouble("getMaxTime");
            campaign->splashscreen.exactTime = splash.CallDouble("getExactTime");
            campaign->splashscreen.timeout = splash.CallDouble("getTimeout");
            return campaign;
        }
        // Both kinds carry only a destination, so they share one reader. The type passed along
        // keeps them apart.
        case CampaignType::External:
        case CampaignType::CrossPromo:
            return ReadPromo(details, type, name);
        case CampaignType::Banner:
        {
            auto campaign = Begin<BannerCampaign>(type, name);
            campaign->position = static_cast<BannerPosition>(ValueOf(details, "getPosition"));
            return campaign;
        }
        case CampaignType::InApp:
        {
            auto campaign = Begin<InAppCampaign>(type, name);
            campaign->products = QuorvexPayloads::ReadProducts(details.CallString("getProducts"));
            const JavaObject screen = details.CallObject("getScreen");
            campaign->screen.type = static_cast<ScreenType>(ValueOf(screen, "getType"));
            campaign->screen.screenId = Text(screen.CallString("getScreenId"));
            campaign->screen.attributes = QuorvexPayloads::ReadAttributes(screen.CallString("getAttributes"));
            return campaign;
        }
        // Only ExternalInApp gets here: the first switch has already returned for the kinds
        // without details and for unknown numbers.
        default:
        {
            auto campaign = Begin<ExternalInAppCampaign>(type, name);
            campaign->products = QuorvexPayloads::ReadProducts(details.CallString("getProducts"));
            return campaign;
        }
        }
    }

    // The optional tells a missing item from one whose fields are empty. The braces fill
    // ContentItem by position, so the getters must keep the order of its members.
    std::optional<ContentItem> ReadContentItem(const JavaObject& item)
    {
        if (item.IsNull())
            return std::nullopt;
        return ContentItem{Text(item.CallString("getKey")), Text(item.CallString("getLink")),
                           QuorvexPayloads::ReadTexts(item.CallString("getPreviews")),
                           QuorvexPayloads::ReadTexts(item.CallString("getTags"))};
    }
}

QuorvexAndroid::QuorvexAndroid()
{
    // Obtains the manager right away, so a missing Java class shows at construction and not at
    // some later call.
    Manager();
}

void QuorvexAndroid::ForgetNativeManager()
{
    auto& bridge = State();
    std::lock_guard lock(bridge.mutex);
    // With nativeClass empty, the next Manager() call looks up the class and the singleton again.
    bridge.nativeClass.reset();
    bridge.manager = {};
    // An answer that arrives after this finds an empty slot and is ignored by CompletionProxy.
    bridge.crossPromoCallback = nullptr;
    bridge.inAppCallback = nullptr;
}

Environment QuorvexAndroid::environment()
{
    // Throws when the native side answers null or an unknown constant; the other two status
    // getters do the same.
    return static_cast<Environment>(ReadStatus(EnvironmentTable, "getEnvironment"));
}

void QuorvexAndroid::environment(Environment value)
{
    WriteStatus(EnvironmentTable, "setEnvironment", static_cast<std::int32_t>(value));
}

SubscriptionStatus QuorvexAndroid::subscriptionStatus()
{
    return static_cast<SubscriptionStatus>(ReadStatus(SubscriptionTable, "getSubscriptionStatus"));
}

void QuorvexAndroid::subscriptionStatus(SubscriptionStatus value)
{
    WriteStatus(SubscriptionTable, "setSubscriptionStatus", static_cast<std::int32_t>(value));
}

InAppStatus QuorvexAndroid::inAppStatus()
{
    return static_cast<InAppStatus>(ReadStatus(InAppTable, "getInAppStatus"));
}

void QuorvexAndroid::inAppStatus(InAppStatus value)
{
    WriteStatus(InAppTable, "setInAppStatus", static_cast<std::int32_t>(value));
}

bool QuorvexAndroid::isLoggingEnabled()
{
    return Manager().CallBool("isLoggingEnabled");
}

void QuorvexAndroid::isLoggingEnabled(bool value)
{
    Manager().CallVoid("setLoggingEnabled", {JavaValue::Bool(value)});
}

std::optional<std::string> QuorvexAndroid::referrerId()
{
    // Passed on as an optional, without Text, so a missing id stays distinct from an empty one.
    return Manager().CallString("getReferrerId");
}

void QuorvexAndroid::referrerId(const std::optional<std::string>& value)
{
    Manager().CallVoid("setReferrerId", {JavaValue::String(value)});
}

Limits QuorvexAndroid::limits()
{
    // The values are copied out one by one, so the result is a snapshot that does not follow later
    // changes on the native side.
    const JavaObject native = Manager().CallObject("getLimits");
    Limits limits;
    limits.globalInterval = native.CallDouble("getGlobalInterval");
    limits.sessionsInterval = native.CallDouble("getSessionsInterval");
    limits.interstitialInterval = native.CallDouble("getInterstitialInterval");
    limits.interstitialsPerSession = native.CallInt("getInterstitialPerSession");
    limits.impressionsPerSession = native.CallInt("getImpressionPerSession");
    return limits;
}

std::optional<std::string> QuorvexAndroid::clientId()
{
    return Manager().CallString("getClientId");
}

bool QuorvexAndroid::IsSdkInitialized()
{
    return Manager().CallBool("isInitialized");
}

void QuorvexAndroid::InitializeSdk(const std::string& appName, const std::string& configPath,
                                   const std::optional<std::string>& clientId)
{
    const JavaObject manager = Manager();
    // The application is handed over, not the activity, because it lives as long as the process.
    const JavaObject application = CurrentActivity().CallObject("getApplication");
    manager.CallVoid("init", {JavaValue::Object(application), JavaValue::String(appName), JavaValue::String(configPath),
                              JavaValue::String(clientId)});
}

void QuorvexAndroid::Setup()
{
    Manager().CallVoid("setup");
}

void QuorvexAndroid::Sync()
{
    Manager().CallVoid("update");
}

// Calling this has no effect on Android; the arguments are not used.
void QuorvexAndroid::SetupConversionTracker(const std::string&, const std::string&, const std::string&,
                                            const std::string&)
{
}

std::shared_ptr<ICampaign> QuorvexAndroid::CampaignFor(const std::string& eventName)
{
    // One reference serves both steps, so the details come from the same manager that chose the
    // campaign. Null means either that there is no campaign for the event or that ReadCampaign
    // could not build one.
    const JavaObject manager = Manager();
    const JavaObject answer = manager.CallObject("provideCampaignFor", {JavaValue::String(eventName)});
    if (answer.IsNull())
        return nullptr;
    const std::int32_t type = ValueOf(answer, "getType");
    const std::string name = Text(answer.CallString("getName"));
    return ReadCampaign(manager, type, name);
}

std::optional<CampaignImpression> QuorvexAndroid::LastImpressionFor(CampaignType campaignType,
                                                                    const std::string& campaignName,
                                                                    const std::string& eventName)
{
    const JavaObject native = Manager().CallObject(
        "getLastImpression", {Type(campaignType), JavaValue::String(campaignName), JavaValue::String(eventName)});
    // No recorded impression is nullopt, which differs from an impression whose counters are zero.
    if (native.IsNull())
        return std::nullopt;
    CampaignImpression impression;
    impression.campaignName = Text(native.CallString("getCampaignName"));
    impression.impressionNumber = native.CallInt("getImpressionNumber");
    impression.sessionImpressionNumber = native.CallInt("getSessionImpressionNumber");
    impression.campaignTypeImpressionNumber = native.CallInt("getCampaignTypeImpressionNumber");
    impression.campaignTypeSessionImpressionNumber = native.CallInt("getCampaignTypeSessionImpressionNumber");
    impression.eventName = Text(native.CallString("getEventName"));
    impression.eventNumber = native.CallInt("getEventNumber");
    impression.sessionEventNumber = native.CallInt("getSessionEventNumber");
    impression.attributes = QuorvexPayloads::ReadAttributes(native.CallString("getParametersJsonString"));
    return impression;
}

void QuorvexAndroid::PresentCrossPromoCampaign(const ICampaign& campaign, double timeout, CrossPromoCallback callback)
{
    // Fetched before the block below takes the mutex, because Manager() locks it as well.
    const JavaObject manager = Manager();
    {
        auto& bridge = State();
        std::lock_guard lock(bridge.mutex);
        // Stored before the native call, since the answer may come on another thread before that
        // call returns. There is one slot for cross-promotion, so a new presentation replaces the
        // callback of the previous one.
        bridge.crossPromoCallback = std::move(callback);
    }
    const JavaObject proxy =
        JavaObject::FromProxy(std::make_shared<CompletionProxy>(&Bridge::crossPromoCallback, true));
    manager.CallVoid("presentPromoCampaign",
                     {JavaValue::Object(CurrentActivity()), Type(campaign.type()), JavaValue::String(campaign.name()),
                      JavaValue::Double(timeout), JavaValue::Object(proxy)});
}

void QuorvexAndroid::OpenCrossPromoCampaign(const ICampaign& campaign)
{
    // Only the type identifies the campaign here; its name is not sent.
    Manager().CallVoid("openCampaignDestination", {JavaValue::Object(CurrentActivity()), Type(campaign.type())});
}

void QuorvexAndroid::PresentInAppCampaign(const ICampaign& campaign, double timeout, InAppCreativeCallback callback)
{
    const JavaObject manager = Manager();
    {
        auto& bridge = State();
        std::lock_guard lock(bridge.mutex);
        bridge.inAppCallback = std::move(callback);
    }
    // False leaves the callback in its slot, so repeated answers during one presentation all reach
    // it.
    const JavaObject proxy = JavaObject::FromProxy(std::make_shared<CompletionProxy>(&Bridge::inAppCallback, false));
    manager.CallVoid("presentInAppCampaign", {JavaValue::Object(CurrentActivity()), JavaValue::String(campaign.name()),
                                              JavaValue::Double(timeout), JavaValue::Object(proxy)});
}

void QuorvexAndroid::ClosePresentedInAppCreative()
{
    Manager().CallVoid("closePresentedInAppCampaign");
}

void QuorvexAndroid::TrackAppLaunch()
{
    Manager().CallVoid("trackAppLaunch");
}

void QuorvexAndroid::TrackImpression(CampaignType campaignType)
{
    Manager().CallVoid("trackImpression", {Type(campaignType)});
}

void QuorvexAndroid::TrackImpressionWithInfo(CampaignType campaignType, const Dictionary& info)
{
    // The dictionary crosses over as a single JSON string instead of being built up as a Java map.
    Manager().CallVoid("trackImpressionWithInfo", {Type(campaignType), JavaValue::String(Json::Serialize(info))});
}

void QuorvexAndroid::TrackImpressionFailFor(CampaignType campaignType, const std::string& reason)
{
    Manager().CallVoid("trackImpressionFail", {Type(campaignType), JavaValue::String(reason)});
}

void QuorvexAndroid::TrackClickFor(CampaignType campaignType)
{
    Manager().CallVoid("trackClick", {Type(campaignType)});
}

void QuorvexAndroid::TrackPurchaseClickFor(CampaignType campaignType, const std::string& productId)
{
    Manager().CallVoid("trackPurchaseClick", {Type(campaignType), JavaValue::String(productId)});
}

void QuorvexAndroid::TrackSubscriptionActivation(bool isTrial, const std::string&, const std::string&,
                                                 const std::string&, const std::string&)
{
    // Only the trial flag is sent; the four strings are ignored on this platform.
    Manager().CallVoid("trackSubscriptionActivation", {JavaValue::Bool(isTrial)});
}

void QuorvexAndroid::TrackInAppFor(const std::string& productId, const std::string& price, const std::string& currency)
{
    // The price goes over as the text it was given, without parsing or formatting, and the
    // currency travels separately.
    Manager().CallVoid("trackInApp",
                       {JavaValue::String(productId), JavaValue::String(price), JavaValue::String(currency)});
}

void QuorvexAndroid::SavePurchasedProduct(const std::string& productId)
{
    Manager().CallVoid("savePurchasedProduct", {JavaValue::String(productId)});
}

std::vector<ContentItem> QuorvexAndroid::GetContentList(const std::string& group, const std::string& key,
                                                        const std::vector<std::string>& tags)
{
    // The whole list comes back as one string and is parsed here, unlike the single items below,
    // which are Java objects read getter by getter.
    return QuorvexPayloads::ReadContentList(Manager().CallString(
        "getContentList", {JavaValue::String(group), JavaValue::String(key), JavaValue::StringArray(tags)}));
}

std::optional<ContentItem> QuorvexAndroid::GetEarliestContent(const std::string& group, const std::string& key)
{
    // Null, when nothing was found, becomes nullopt in ReadContentItem.
    return ReadContentItem(
        Manager().CallObject("getEarliestContent", {JavaValue::String(group), JavaValue::String(key)}));
}

std::optional<ContentItem> QuorvexAndroid::GetLatestContent(const std::string& group, const std::string& key)
{
    return ReadContentItem(
        Manager().CallObject("getLatestContent", {JavaValue::String(group), JavaValue::String(key)}));
}
