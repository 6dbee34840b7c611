/*
 * Plays a mobile campaign SDK inside a JavaEnvironment, with its answers taken from a JSON script.
 * The constructor parses the text, checks all the fields it uses and keeps the result in a state
 * object; Install then defines the enum classes, the callback interface and the manager object
 * whose methods read and change that state. provideCampaignFor picks the scripted answer for an
 * event and remembers it, and the detail calls answer from what was remembered. Presentations
 * report back through worker threads, which the destructor stops and joins. The methods hold the
 * state weakly, so a call made after its end throws a JavaException.
 */
#include "platform/sdk/QuorvexNativeStandIn.h"

#include "platform/storage/AtomicFile.h"

#include "platform/log/Log.h"
#include "platform/sdk/AndroidPlayer.h"
#include "platform/sdk/CreativeCard.h"
#include "platform/sdk/JavaEnvironment.h"
#include "utilities/Exceptions.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stop_token>
#include <thread>

namespace Platform
{
    using Json = nlohmann::ordered_json;
    using Korvane::Utilities::ArgumentException;

    namespace
    {
        // Class names that the built objects carry. Install defines no class under these names, so
        // they show up just as objects returned by the manager's methods or nested in those
        // objects.
        constexpr const char* CampaignClass = "com.selvin.quorvex.model.campaign.Campaign";
        constexpr const char* CampaignTypeClass = "com.selvin.quorvex.model.campaign.CampaignType";
        constexpr const char* SplashscreenClass = "com.selvin.quorvex.model.campaign.InterstitialSplashscreen";
        constexpr const char* SplashscreenTypeClass = "com.selvin.quorvex.model.campaign.SplashscreenType";
        constexpr const char* DestinationClass = "com.selvin.quorvex.model.campaign.Destination";
        constexpr const char* DestinationTypeClass = "com.selvin.quorvex.model.campaign.DestinationType";
        constexpr const char* BannerPositionClass = "com.selvin.quorvex.model.campaign.BannerPosition";
        constexpr const char* ScreenClass = "com.selvin.quorvex.model.campaign.CampaignScreen";
        constexpr const char* ScreenTypeClass = "com.selvin.quorvex.model.campaign.ScreenType";
        constexpr const char* LimitsClass = "com.selvin.quorvex.model.config.Limits";
        constexpr const char* ImpressionClass = "com.selvin.quorvex.model.CampaignImpression";
        constexpr const char* ContentItemClass = "com.selvin.quorvex.model.content.ContentItem";

        // One Java enum: its class name and the names of its constants. Install turns each name
        // into a static field of the class and into an entry of the state's constants.
        struct EnumTable
        {
            const char* ClassName;
            std::vector<const char*> Constants;
        };

        // The table is a function static, built on the first call and kept until the program ends,
        // which is why Install may take its address.
        const EnumTable& EnvironmentTable()
        {
            static const EnumTable table{QuorvexNativeStandIn::EnvironmentClass, {"PROD", "STAGE"}};
            return table;
        }

        // These names are not a whitelist for the script: Validate checks just that a status is
        // text or null, and StatusObject makes an extra object for a name that is not listed here.
        const EnumTable& SubscriptionTable()
        {
            static const EnumTable table{QuorvexNativeStandIn::SubscriptionStateClass,
                                         {"INACTIVE", "ACTIVE_TRIAL", "ACTIVE_PAID", "EXPIRED_TRIAL", "EXPIRED_PAID"}};
            return table;
        }

        // The first entry is also the fallback the constructor uses when the script has no
        // "inAppStatus", so the two spellings must stay the same.
        const EnumTable& InAppTable()
        {
            static const EnumTable table{QuorvexNativeStandIn::InAppStatusClass, {"NEVER_PURCHASED", "PURCHASED"}};
            return table;
        }

        // The detail call of each campaign type that has one.
        const std::map<std::string, std::vector<int>, std::less<>>& DetailCalls()
        {
            // Install makes one manager method from each entry, and CurrentDetail answers it when
            // the remembered campaign's type is in the list. A type that no entry lists, such as
            // 3, can be provided for an event but has no detail call.
            static const std::map<std::string, std::vector<int>, std::less<>> calls{
                {"getCurrentSubscriptionCampaign", {0}}, {"getCurrentMultiSubscriptionCampaign", {1}},
                {"getCurrentInterstitialCampaign", {2}}, {"getCurrentExternalCampaign", {4}},
                {"getCurrentCrossPromoCampaign", {5}},   {"getCurrentBannerCampaign", {8}},
                {"getCurrentInAppCampaign", {9}},        {"getCurrentExternalInAppCampaign", {10}},
            };
            return calls;
        }

        // Puts the place in the script before the message, so a bad type reads like "<script
        // name>: campaigns.start.type: must be an integer". It does not return, so the checks that
        // call it need no else branch.
        [[noreturn]] void Fault(const std::string& path, const std::string& message)
        {
            throw ArgumentException(std::string(QuorvexNativeStandIn::ScriptFileName) + ": " + path + ": " + message);
        }

        // Returns a pointer into the object, not a copy, so it holds just as long as the object
        // lives unchanged. Null means the key is absent; a key whose value is JSON null gives a
        // pointer to that null, and the field readers below treat the two cases differently.
        const Json* Member(const Json& object, const char* key)
        {
            auto found = object.find(key);
            return found == object.end() ? nullptr : &*found;
        }

        // An absent key counts as 0, while null, text and fractions are refused. Callers for which
        // 0 is a real value must check for the key themselves, as BuildCampaign does for "type".
        std::int32_t IntField(const Json& object, const char* key, const std::string& path)
        {
            const Json* value = Member(object, key);
            if (!value)
                return 0;
            // The test looks at how the number was parsed, not at its value: 1.0 is stored as a
            // floating-point number and is refused, although it is whole.
            if (!value->is_number_integer())
                Fault(path + "." + key, "must be an integer");
            // The parser stores integers without a minus sign as unsigned and the others as
            // signed, so each kind is compared in its own type. Read as signed at once,
            // 18446744073709551615 would turn into -1 and pass the check. 2147483647 is the
            // largest value accepted, and 2147483648 is refused.
            const bool fits = value->is_number_unsigned()
                                  ? value->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                  : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits)
                Fault(path + "." + key, "is out of the range of a 32-bit integer");
            // The range check has passed, so neither the 64-bit read nor the narrowing can change
            // the value.
            return static_cast<std::int32_t>(value->get<std::int64_t>());
        }

        // Takes whole numbers as well as fractions, so both 30 and 30.5 are fine. An absent key
        // gives 0.0, but null is refused.
        double NumberField(const Json& object, const char* key, const std::string& path)
        {
            const Json* value = Member(object, key);
            if (!value)
                return 0.0;
            if (!value->is_number())
                Fault(path + "." + key, "must be a number");
            return value->get<double>();
        }

        // The fallback stands in for an absent key alone. Null and numbers such as 0 or 1 are
        // refused rather than converted.
        bool BoolField(const Json& object, const char* key, const std::string& path, bool fallback)
        {
            const Json* value = Member(object, key);
            if (!value)
                return fallback;
            if (!value->is_boolean())
                Fault(path + "." + key, "must be true or false");
            return value->get<bool>();
        }

        // Has three outcomes: an absent key gives the fallback, an explicit null gives no text
        // even when there is a fallback, and a string gives its text. That lets a script write
        // "environment": null to make the getter answer null instead of the default.
        std::optional<std::string> StringField(const Json& object, const char* key, const std::string& path,
                                               std::optional<std::string> fallback = std::nullopt)
        {
            const Json* value = Member(object, key);
            if (!value)
                return fallback;
            if (value->is_null())
                return std::nullopt;
            if (!value->is_string())
                Fault(path + "." + key, "must be a string or null");
            return value->get<std::string>();
        }

        // A payload the SDK hands over as JSON text: a string is the text itself (so that a
        // script can send text that is not JSON), null is no text, anything else is written out.
        std::optional<std::string> PayloadField(const Json& object, const char* key)
        {
            // There is no path parameter because no kind of value is refused. The rule that
            // content previews and tags must be lists is kept by Validate instead.
            const Json* value = Member(object, key);
            if (!value || value->is_null())
                return std::nullopt;
            if (value->is_string())
                return value->get<std::string>();
            // The text is compact and keeps the key order of the script, because Json is the
            // ordered variant: {"b": 1, "a": 2} comes out as {"b":1,"a":2}.
            return value->dump();
        }

        // Folds an absent key and an explicit null into one case, so callers test is_null() alone.
        // The result refers either into the given object or to a static null, and must not be used
        // after that object is moved or destroyed.
        const Json& ObjectOrNullField(const Json& object, const char* key, const std::string& path)
        {
            static const Json null;
            const Json* value = Member(object, key);
            if (!value)
                return null;
            if (!value->is_object() && !value->is_null())
                Fault(path + "." + key, "must be an object or null");
            return *value;
        }

        // Makes a method without parameters that returns a fixed value. The value is worked out
        // now and captured by copy, so the built object does not depend on the JSON it came from.
        JavaMethod Answer(std::string name, JavaKind kind, JavaValue value)
        {
            return JavaMethod::Make(std::move(name), {}, kind, [value](const JavaArgs&) { return value; });
        }

        // The shape shared by the campaign, splashscreen, destination and screen types and the
        // banner position: an integer plus its decimal text. For 4, getValue answers 4 and
        // toString answers "4". No range is checked, so a script can send a number that has no
        // known meaning.
        JavaObject ValueObject(JavaEnvironment& environment, const char* className, std::int32_t value)
        {
            return environment.NewObject(
                className, {Answer("getValue", JavaKind::Int, JavaValue::Int(value)),
                            Answer("toString", JavaKind::String, JavaValue::String(std::to_string(value)))});
        }

        JavaValue ObjectValue(const JavaObject& object)
        {
            return JavaValue::Object(object);
        }

        // The native campaign object for one scripted campaign: what "provideCampaignFor" answers
        // and, unless the script says "detail": false, what the detail call of its type answers.
        JavaObject BuildCampaign(JavaEnvironment& environment, const Json& campaign, const std::string& path)
        {
            if (!campaign.is_object())
                Fault(path, "must be an object or null");
            // IntField runs before the check for the key, so a type of the wrong kind is reported
            // as such, and an absent one slips through as 0.
            const std::int32_t type = IntField(campaign, "type", path);
            // Without this check a campaign with no type would pass as type 0, which is a real
            // type with its own detail call.
            if (!Member(campaign, "type"))
                Fault(path + ".type", "is missing");
            // These two methods exist for every type. The switch below adds the ones that belong
            // to the given type.
            std::vector<JavaMethod> methods{
                Answer("getType", JavaKind::Object, ObjectValue(ValueObject(environment, CampaignTypeClass, type))),
                Answer("getName", JavaKind::String, JavaValue::String(StringField(campaign, "name", path))),
            };
            auto payload = [&](const char* method, const char* key) {
                methods.push_back(Answer(method, JavaKind::String, JavaValue::String(PayloadField(campaign, key))));
            };
            auto screenId = [&](const Json& object, const std::string& at) {
                methods.push_back(
                    Answer("getScreenId", JavaKind::String, JavaValue::String(StringField(object, "screenId", at))));
            };
            // A type without a case still builds an object, with just getType and getName, so a
            // script can try out a campaign kind the caller does not know. The fields of other
            // types are not read, and so not checked: a "screen" in a campaign of type 0 goes
            // unnoticed.
            switch (type)
            {
            case 0:
                screenId(campaign, path);
                payload("getAttributes", "attributes");
                break;
            case 1:
                screenId(campaign, path);
                payload("getProductIds", "productIds");
                payload("getAttributes", "attributes");
                break;
            case 2:
            {
                const Json& splash = ObjectOrNullField(campaign, "splashscreen", path);
                // Stays default-constructed when the script has no splashscreen or a null one. The
                // method is added in any case, so the caller finds getSplashscreen and gets that
                // empty object from it.
                JavaObject object;
                if (!splash.is_null())
                {
                    // The nested path makes a fault name the inner field, for example
                    // "campaigns.start.splashscreen.minTime".
                    const std::string at = path + ".splashscreen";
                    object = environment.NewObject(
                        SplashscreenClass,
                        {Answer("getType", JavaKind::Object,
                                ObjectValue(
                                    ValueObject(environment, SplashscreenTypeClass, IntField(splash, "type", at)))),
                         Answer("getMinTime", JavaKind::Double, JavaValue::Double(NumberField(splash, "minTime", at))),
                         Answer("getMaxTime", JavaKind::Double, JavaValue::Double(NumberField(splash, "maxTime", at))),
                         Answer("getExactTime", JavaKind::Double,
                                JavaValue::Double(NumberField(splash, "exactTime", at))),
                         Answer("getTimeout", JavaKind::Double,
                                JavaValue::Double(NumberField(splash, "timeout", at)))});
                }
                methods.push_back(Answer("getSplashscreen", JavaKind::Object, ObjectValue(object)));
                break;
            }
            // Types 4 and 5 share one shape, a destination with a type and a text value, and
            // differ just in the detail call that answers for them.
            case 4:
            case 5:
            {
                const Json& destination = ObjectOrNullField(campaign, "destination", path);
                JavaObject object;
                if (!destination.is_null())
                {
                    const std::string at = path + ".destination";
                    object = environment.NewObject(DestinationClass,
                                                   {Answer("getType", JavaKind::Object,
                                                           ObjectValue(ValueObject(environment, DestinationTypeClass,
                                                                                   IntField(destination, "type", at)))),
                                                    Answer("getValue", JavaKind::String,
                                                           JavaValue::String(StringField(destination, "value", at)))});
                }
                methods.push_back(Answer("getDestination", JavaKind::Object, ObjectValue(object)));
                break;
            }
            case 8:
                // The position is a plain integer in the script and is wrapped in an object here.
                // Without the key it becomes 0.
                methods.push_back(Answer(
                    "getPosition", JavaKind::Object,
                    ObjectValue(ValueObject(environment, BannerPositionClass, IntField(campaign, "position", path)))));
                break;
            case 9:
            {
                // The products belong to the campaign, while the screen id and attributes sit in
                // the nested "screen" object, unlike types 0 and 1, which keep them on the
                // campaign itself.
                payload("getProducts", "products");
                const Json& screen = ObjectOrNullField(campaign, "screen", path);
                JavaObject object;
                if (!screen.is_null())
                {
                    const std::string at = path + ".screen";
                    object = environment.NewObject(
                        ScreenClass,
                        {Answer("getType", JavaKind::Object,
                                ObjectValue(ValueObject(environment, ScreenTypeClass, IntField(screen, "type", at)))),
                         Answer("getScreenId", JavaKind::String,
                                JavaValue::String(StringField(screen, "screenId", at))),
                         Answer("getAttributes", JavaKind::String,
                                JavaValue::String(PayloadField(screen, "attributes")))});
                }
                methods.push_back(Answer("getScreen", JavaKind::Object, ObjectValue(object)));
                break;
            }
            case 10:
                payload("getProducts", "products");
                break;
            default:
                break;
            }
            // The result is dropped on purpose: the call is here to refuse a "detail" that is not
            // true or false while the script is being validated. CurrentDetail reads the value
            // again and acts on it.
            BoolField(campaign, "detail", path, true);
            return environment.NewObject(CampaignClass, std::move(methods));
        }

        // Serves both Validate, with a path such as "lastImpressions[0]", and getLastImpression,
        // with the bare list name. Counters left out of the script are 0 and texts left out are
        // null. "campaignType" is not part of the object; it is just a key for the search.
        JavaObject BuildImpression(JavaEnvironment& environment, const Json& impression, const std::string& path)
        {
            // The lambda reads the integer at once and hands the finished method back by value, so
            // its references to the locals are not used after this function returns.
            auto number = [&](const char* method, const char* key) {
                return Answer(method, JavaKind::Int, JavaValue::Int(IntField(impression, key, path)));
            };
            return environment.NewObject(
                ImpressionClass,
                {Answer("getCampaignName", JavaKind::String,
                        JavaValue::String(StringField(impression, "campaignName", path))),
                 number("getImpressionNumber", "impressionNumber"),
                 number("getSessionImpressionNumber", "sessionImpressionNumber"),
                 number("getCampaignTypeImpressionNumber", "campaignTypeImpressionNumber"),
                 number("getCampaignTypeSessionImpressionNumber", "campaignTypeSessionImpressionNumber"),
                 Answer("getEventName", JavaKind::String,
                        JavaValue::String(StringField(impression, "eventName", path))),
                 number("getEventNumber", "eventNumber"), number("getSessionEventNumber", "sessionEventNumber"),
                 Answer("getParametersJsonString", JavaKind::String,
                        JavaValue::String(PayloadField(impression, "parameters")))});
        }

        // "group" is left out because it serves just to select items. Previews and tags are handed
        // over as JSON text, for example ["a","b"], or as null when the key is absent.
        JavaObject BuildContentItem(JavaEnvironment& environment, const Json& item, const std::string& path)
        {
            return environment.NewObject(
                ContentItemClass,
                {Answer("getKey", JavaKind::String, JavaValue::String(StringField(item, "key", path))),
                 Answer("getLink", JavaKind::String, JavaValue::String(StringField(item, "link", path))),
                 Answer("getPreviews", JavaKind::String, JavaValue::String(PayloadField(item, "previews"))),
                 Answer("getTags", JavaKind::String, JavaValue::String(PayloadField(item, "tags")))});
        }

        // Every campaign entry of the script: one campaign, null, or a list of them.
        std::vector<std::pair<std::string, const Json*>> CampaignEntries(const Json& campaigns)
        {
            // The entries point into the campaigns object instead of copying it, so it must
            // outlive the list and stay unchanged. For {"start": [x, null], "end": y} the paths
            // are "campaigns.start[0]", "campaigns.start[1]" and "campaigns.end". Null entries are
            // kept, and the caller skips them.
            std::vector<std::pair<std::string, const Json*>> entries;
            for (const auto& [event, answer] : campaigns.items())
            {
                const std::string path = "campaigns." + event;
                if (!answer.is_array())
                {
                    entries.emplace_back(path, &answer);
                    continue;
                }
                // ProvideCampaign reads the element at the current index and takes a remainder by
                // the list's size, so an empty list would mean a read past its end and a division
                // by zero.
                if (answer.empty())
                    Fault(path, "a list of answers must not be empty");
                for (std::size_t i = 0; i < answer.size(); ++i)
                    entries.emplace_back(path + "[" + std::to_string(i) + "]", &answer[i]);
            }
            return entries;
        }

        // For lists at the top level of the script, which is why the bare key serves as the path
        // in a fault. An absent key acts as an empty list, but null is refused, unlike in
        // ObjectOrNullField.
        const Json& ArrayField(const Json& root, const char* key)
        {
            static const Json empty = Json::array();
            const Json* value = Member(root, key);
            if (!value)
                return empty;
            if (!value->is_array())
                Fault(key, "must be a list");
            return *value;
        }

        // Checks the whole script once, by building every object it describes.
        void Validate(const Json& root)
        {
            // Must come first: the field readers look keys up by name and would find nothing in a
            // list or a number, so such a script would pass as an empty one.
            if (!root.is_object())
                Fault("(root)", "must be an object");
            // A throwaway environment for the trial objects. Building them through the same
            // functions that answer calls later brings a bad field up at load time, and not in the
            // middle of a call.
            JavaEnvironment scratch;
            // The results of these calls are dropped; what counts is that a value of the wrong
            // kind throws. The constructor reads the same keys again, with their fallbacks.
            StringField(root, "clientId", "(root)");
            StringField(root, "environment", "(root)");
            StringField(root, "subscriptionStatus", "(root)");
            StringField(root, "inAppStatus", "(root)");
            const Json& limits = ObjectOrNullField(root, "limits", "(root)");
            if (!limits.is_null())
            {
                // The same keys are read with the same readers in getLimits, intervals as doubles
                // and counts as integers. A key added there needs to be added here too, or a bad
                // value surfaces at the first call.
                for (const char* key : {"globalInterval", "sessionsInterval", "interstitialInterval"})
                    NumberField(limits, key, "limits");
                for (const char* key : {"impressionsPerSession", "interstitialsPerSession"})
                    IntField(limits, key, "limits");
            }
            const Json& presentation = ObjectOrNullField(root, "presentation", "(root)");
            if (!presentation.is_null())
            {
                BoolField(presentation, "result", "presentation", false);
                // The value becomes the wait of a worker thread in Complete. 0 is allowed and
                // means an answer without delay, still from that thread.
                if (IntField(presentation, "delayMs", "presentation") < 0)
                    Fault("presentation.delayMs", "must not be negative");
            }
            const Json& campaigns = ObjectOrNullField(root, "campaigns", "(root)");
            if (!campaigns.is_null())
                for (const auto& [path, campaign] : CampaignEntries(campaigns))
                    if (!campaign->is_null())
                        BuildCampaign(scratch, *campaign, path);
            const Json& impressions = ArrayField(root, "lastImpressions");
            for (std::size_t i = 0; i < impressions.size(); ++i)
            {
                const std::string path = "lastImpressions[" + std::to_string(i) + "]";
                if (!impressions[i].is_object())
                    Fault(path, "must be an object");
                // BuildImpression does not read this key, but getLastImpression compares it, so it
                // is checked separately.
                IntField(impressions[i], "campaignType", path);
                BuildImpression(scratch, impressions[i], path);
            }
            const Json& content = ArrayField(root, "content");
            for (std::size_t i = 0; i < content.size(); ++i)
            {
                const std::string path = "content[" + std::to_string(i) + "]";
                if (!content[i].is_object())
                    Fault(path, "must be an object");
                StringField(content[i], "group", path);
                // MatchingContent searches "tags" element by element, so a single string or a null
                // is refused here. An item may leave either key out.
                for (const char* key : {"previews", "tags"})
                    if (const Json* list = Member(content[i], key); list && !list->is_array())
                        Fault(path + "." + key, "must be a list");
                BuildContentItem(scratch, content[i], path);
            }
        }
    }

    // All that the manager's methods share. The QuorvexNativeStandIn object owns it, and a running
    // call or card callback holds it for a short time through a weak pointer that it has locked.
    struct QuorvexNativeState
    {
        // Written by the constructor and not changed afterwards, so getLimits and
        // getLastImpression read it without taking the mutex. Code that changes it later would
        // have to lock there too.
        Json script;
        bool presentationResult = false;
        std::chrono::milliseconds presentationDelay{0};

        // Guards what calls from several threads can change, such as the statuses, the current
        // campaign and the list of workers. It is not recursive, and objects are built through the
        // environment after it has been released.
        std::mutex mutex;
        // Weak, so the state does not keep the environment alive. EnvironmentOf turns it into a
        // usable pointer or throws.
        std::weak_ptr<JavaEnvironment> environment;
        // The manager's methods refer back to this state through weak pointers, so holding the
        // manager here does not form an ownership cycle.
        JavaObject manager;
        // Enum objects by class name, each with its constant's name. They are the same objects the
        // static fields of the classes hold, so a getter hands out the known constant and not a
        // copy, and SetStatus can find a passed object by comparing.
        std::map<std::string, std::vector<std::pair<std::string, JavaObject>>, std::less<>> constants;

        // Set by init and not cleared again. Until then getClientId answers null, even when the
        // script gives an id.
        bool initialized = false;
        bool logging = false;
        std::optional<std::string> clientId;
        std::optional<std::string> referrerId;
        // The current value of the three enum properties by class name, kept as text. No text
        // means the property is null.
        std::map<std::string, std::optional<std::string>, std::less<>> statuses;
        // For each event with a list of answers, the index of the answer to give next. It starts
        // at 0, because a new map entry is zero.
        std::map<std::string, std::size_t, std::less<>> nextAnswer;
        // A copy of the campaign that provideCampaignFor answered last, from which the detail
        // calls are served. It is empty when the last event had no campaign.
        std::optional<Json> current;

        // Workers that have yet to be joined. One that has finished stays here until
        // WaitForPresentations or the destructor takes the list.
        std::vector<std::jthread> presentations;
        // Drawn creatives, used on the main thread only.
        std::unique_ptr<CreativeCard> creatives;
    };

    namespace
    {
        using StatePtr = std::shared_ptr<QuorvexNativeState>;
    }

    QuorvexNativeStandIn::QuorvexNativeStandIn(std::string_view script) : _state(std::make_shared<QuorvexNativeState>())
    {
        // Declared outside the try block because it is used after it. All the work is done on this
        // local, and the state receives the script at the very end.
        Json root;
        try
        {
            root = Json::parse(script);
        }
        catch (const Json::exception& error)
        {
            // Not only malformed text: a number too large for a double is refused here too.
            Fault("(root)", error.what());
        }
        // Has to run before anything is read. It leaves the script unchanged and throws at the
        // first fault, so no object comes out of a bad script.
        Validate(root);
        auto& state = *_state;
        state.clientId = StringField(root, "clientId", "(root)");
        // The fallbacks apply when the key is absent. An explicit null stays null, and the getter
        // then answers null.
        state.statuses[EnvironmentClass] = StringField(root, "environment", "(root)", "PROD");
        state.statuses[SubscriptionStateClass] = StringField(root, "subscriptionStatus", "(root)", "INACTIVE");
        state.statuses[InAppStatusClass] = StringField(root, "inAppStatus", "(root)", "NEVER_PURCHASED");
        const Json& presentation = ObjectOrNullField(root, "presentation", "(root)");
        if (!presentation.is_null())
        {
            state.presentationResult = BoolField(presentation, "result", "presentation", false);
            state.presentationDelay = std::chrono::milliseconds(IntField(presentation, "delayMs", "presentation"));
        }
        // Last, because "presentation" refers into root and must not be read once root has been
        // moved.
        state.script = std::move(root);
    }

    // Reads at most what ScriptReadLimit lets AtomicFile::Read take. A file that can't be read is
    // an error, reported with its path and, when there is one, the reason. A file that was read
    // can still be refused by the constructor.
    std::unique_ptr<QuorvexNativeStandIn> QuorvexNativeStandIn::FromAssets(const std::filesystem::path& assetsDir)
    {
        const auto path = assetsDir / ScriptFileName;
        std::string problem;
        const auto text = AtomicFile::Read(path, ScriptReadLimit, &problem);
        if (!text)
            throw ArgumentException("Can't read the campaign SDK script " + path.string() +
                                    (problem.empty() ? std::string() : ": " + problem));
        return std::make_unique<QuorvexNativeStandIn>(*text);
    }

    QuorvexNativeStandIn::~QuorvexNativeStandIn()
    {
        // The threads are moved out under the lock and joined without it. A callback that is
        // running may call a manager method that needs the same mutex, and joining while holding
        // it would then wait forever.
        std::vector<std::jthread> pending;
        {
            std::lock_guard lock(_state->mutex);
            pending.swap(_state->presentations);
        }
        // All are asked to stop before the first join, so their waits end together. A worker still
        // in its delay leaves without calling back, while one already inside onComplete is waited
        // for.
        for (auto& thread : pending)
            thread.request_stop();
        // Destroying a jthread joins it, so no worker of this batch is running after this line.
        pending.clear();
    }

    // From now on presentInAppCampaign shows a card and reports what was chosen there, instead of
    // the scripted result. Must be called on the main thread, like all use of the card. A second
    // call replaces the card.
    void QuorvexNativeStandIn::ShowCreatives(SceneManager& scenes)
    {
        _state->creatives = std::make_unique<CreativeCard>(scenes);
    }

    // Lets each worker finish its full delay and callback, where the destructor would cut the
    // delay short. A presentation that starts after the list has been taken, for instance from a
    // callback, is not waited for by this call.
    void QuorvexNativeStandIn::WaitForPresentations()
    {
        std::vector<std::jthread> pending;
        {
            std::lock_guard lock(_state->mutex);
            pending.swap(_state->presentations);
        }
        for (auto& thread : pending)
            thread.join();
    }

    namespace
    {
        // The returned shared pointer keeps the state alive while the caller uses it, so the owner
        // can go away on another thread during a call. When it has already gone, the Java side
        // gets an exception instead of a dangling reference.
        StatePtr Alive(const std::weak_ptr<QuorvexNativeState>& weak)
        {
            auto state = weak.lock();
            if (!state)
                throw JavaException("The native campaign SDK has stopped");
            return state;
        }

        using Handler = std::function<JavaValue(QuorvexNativeState&, const JavaArgs&)>;

        // Wraps a handler so that it gets a live state by reference. The method holds just a weak
        // pointer, because the environment and Java code may keep the manager longer than the SDK
        // object lives.
        JavaMethod Native(std::weak_ptr<QuorvexNativeState> weak, std::string name, std::vector<JavaParam> params,
                          JavaKind returns, Handler handler)
        {
            return JavaMethod::Make(std::move(name), std::move(params), returns,
                                    [weak = std::move(weak), handler = std::move(handler)](const JavaArgs& args) {
                                        // Must stay a named local: it holds the state until the
                                        // handler has returned.
                                        auto state = Alive(weak);
                                        return handler(*state, args);
                                    });
        }

        // Throws before Install has run and after the environment has been destroyed. Callers keep
        // the result for as long as they build objects with it.
        std::shared_ptr<JavaEnvironment> EnvironmentOf(QuorvexNativeState& state)
        {
            auto environment = state.environment.lock();
            if (!environment)
                throw JavaException("The native campaign SDK has no environment");
            return environment;
        }

        // Answers a getter from the stored text: null for no text, the shared constant for a known
        // name, and otherwise a new object that carries the text. With "PAUSED" in the script,
        // both toString and name answer "PAUSED", which lets a script test how callers treat an
        // unknown enum value.
        JavaValue StatusObject(QuorvexNativeState& state, const char* className)
        {
            std::unique_lock lock(state.mutex);
            const auto& text = state.statuses[className];
            if (!text)
                return JavaValue::Null();
            for (const auto& [name, constant] : state.constants[className])
                if (name == *text)
                    return JavaValue::Object(constant);
            // Copied while the lock is held, because the reference points into the state and a
            // setter on another thread could change the text once the lock is gone.
            const std::string odd = *text;
            lock.unlock();
            return JavaValue::Object(EnvironmentOf(state)->NewObject(
                className, {Answer("toString", JavaKind::String, JavaValue::String(odd)),
                            Answer("name", JavaKind::String, JavaValue::String(odd))}));
        }

        // Stores the name behind the passed enum object, so that the next getter call answers the
        // same constant. Null clears the text.
        void SetStatus(QuorvexNativeState& state, const char* className, const JavaValue& value)
        {
            std::lock_guard lock(state.mutex);
            auto& text = state.statuses[className];
            if (value.IsNull())
            {
                text.reset();
                return;
            }
            const JavaObject object = value.AsObject();
            for (const auto& [name, constant] : state.constants[className])
                if (constant == object)
                {
                    text = name;
                    return;
                }
            // An object that is none of the constants leaves a text that matches no constant name,
            // so the getter answers with a new object showing the class name and "@unknown".
            text = object.ClassName() + "@unknown";
        }

        // Refuses a null callback in the thread that asked for the presentation, where the
        // exception reaches the caller, and not later in a worker.
        JavaObject CallbackOf(const JavaValue& callback)
        {
            const JavaObject proxy = callback.AsObject();
            if (proxy.IsNull())
                throw JavaException("The completion callback of a presentation must not be null");
            return proxy;
        }

        // Answers the presentation on a thread of its own after the delay.
        void Complete(QuorvexNativeState& state, const JavaObject& proxy, bool result, std::chrono::milliseconds delay)
        {
            // The worker captures copies and does not touch the state, so it needs no lock and no
            // weak pointer.
            std::jthread worker([proxy, result, delay](std::stop_token stop) {
                std::mutex mutex;
                std::condition_variable_any wake;
                std::unique_lock lock(mutex);
                // A sleep that a stop request can interrupt. The condition is constantly false, so
                // a spurious wakeup does not end it early; it ends when the delay is over or a
                // stop is requested. The mutex and the condition variable are local because
                // nothing else signals them.
                wake.wait_for(lock, stop, delay, [] { return false; });
                // The wait returns false for both endings, so the token has to tell them apart. A
                // stopped presentation makes no callback.
                if (stop.stop_requested())
                    return;
                // An exception that left a thread function would end the whole program, so
                // whatever the callback throws is logged here.
                try
                {
                    proxy.CallVoid("onComplete", {JavaValue::Bool(result)});
                }
                catch (...)
                {
                    Log::Exception(std::current_exception());
                }
            });
            // The worker is already running and may even have called back by now. The lock
            // protects just the list, which other calls or WaitForPresentations may use at the
            // same moment.
            std::lock_guard lock(state.mutex);
            state.presentations.push_back(std::move(worker));
        }

        // The scripted answer: "result" after "delayMs". With neither in the script, the callback
        // gets false from a worker without delay.
        void Present(QuorvexNativeState& state, const JavaValue& callback)
        {
            Complete(state, CallbackOf(callback), state.presentationResult, state.presentationDelay);
        }

        void PresentInApp(const std::weak_ptr<QuorvexNativeState>& weak, QuorvexNativeState& state,
                          const JavaArgs& args)
        {
            // Without a card the call acts like a promo presentation and reports the scripted
            // result. The argument order is activity, text, number, callback, so the callback is
            // args[3] here but args[4] for promo campaigns.
            if (state.creatives == nullptr)
            {
                Present(state, args[3]);
                return;
            }
            const JavaObject proxy = CallbackOf(args[3]);
            // The card belongs to the state, so a strong pointer captured here could make the
            // state keep itself alive; the weak one is locked when the card answers. The answer
            // goes through Complete with no delay, so onComplete runs on a worker thread here as
            // well, not inside the card's own call.
            state.creatives->Show(args[1].AsString().value_or(""), [weak, proxy](bool bought) {
                if (auto alive = weak.lock())
                    Complete(*alive, proxy, bought, std::chrono::milliseconds(0));
            });
        }

        JavaValue ProvideCampaign(QuorvexNativeState& state, const JavaArgs& args)
        {
            const auto event = args[0].AsString();
            std::unique_lock lock(state.mutex);
            // Cleared before the lookup, so that an event with no campaign also empties the detail
            // calls and the previous campaign does not linger.
            state.current.reset();
            const Json* campaigns = Member(state.script, "campaigns");
            // A null event, a script without campaigns and an event that is not listed all end in
            // the same null answer.
            const Json* answer =
                event && campaigns && campaigns->is_object() ? Member(*campaigns, event->c_str()) : nullptr;
            if (!answer)
                return JavaValue::Null();
            std::string path = "campaigns." + *event;
            if (answer->is_array())
            {
                // Lists are played in turn and start over. With three answers the calls use the
                // indexes 0, 1, 2, 0 and so on, separately for each event. A null in the list uses
                // up a turn as well. Validate has made sure that the list is not empty.
                std::size_t& next = state.nextAnswer[*event];
                // Built before the index moves on, so the path names the entry that is used.
                path += "[" + std::to_string(next) + "]";
                answer = &(*answer)[next];
                next = (next + 1) % Member(*campaigns, event->c_str())->size();
            }
            if (answer->is_null())
                return JavaValue::Null();
            // Remembered before the object is built. The local copy below lets the lock be
            // released, since another call may replace the current campaign meanwhile.
            state.current = *answer;
            const Json campaign = *answer;
            lock.unlock();
            return JavaValue::Object(BuildCampaign(*EnvironmentOf(state), campaign, path));
        }

        // Answers a detail call such as getCurrentBannerCampaign. The result is null when no
        // campaign was provided last, when its type belongs to another call, or when it has
        // "detail": false. Otherwise a new object is built with the same content as the provided
        // one.
        JavaValue CurrentDetail(QuorvexNativeState& state, const std::vector<int>& types)
        {
            std::unique_lock lock(state.mutex);
            if (!state.current)
                return JavaValue::Null();
            // Copied under the lock, because a provideCampaignFor on another thread may replace or
            // clear the original while the object is being built.
            const Json campaign = *state.current;
            lock.unlock();
            const int type = IntField(campaign, "type", "current");
            if (std::find(types.begin(), types.end(), type) == types.end() ||
                !BoolField(campaign, "detail", "current", true))
                return JavaValue::Null();
            return JavaValue::Object(BuildCampaign(*EnvironmentOf(state), campaign, "current"));
        }

        // Returns copies in script order, which the callers rely on: the first match counts as the
        // earliest and the last as the latest. As copies they can be edited and used without the
        // lock.
        std::vector<Json> MatchingContent(QuorvexNativeState& state, const JavaArgs& args, bool withTags)
        {
            const auto group = args[0].AsString();
            const auto key = args[1].AsString();
            const auto tags = withTags ? args[2].AsStringArray() : std::vector<std::string>{};
            std::vector<Json> items;
            std::lock_guard lock(state.mutex);
            for (const auto& item : ArrayField(state.script, "content"))
            {
                // Optional texts are compared, so a null argument matches an item that has no such
                // key or has null there, and not one with an empty text.
                if (StringField(item, "group", "content") != group || StringField(item, "key", "content") != key)
                    continue;
                // Every requested tag must be there; more tags on the item do no harm. For "a" and
                // "b" an item with ["b","a","c"] matches and one with ["a"] does not. With no
                // requested tags each item passes, while an item without "tags" fails as soon as
                // one is asked for.
                bool tagged = true;
                for (const auto& tag : tags)
                {
                    const Json* itemTags = Member(item, "tags");
                    // The tag is wrapped as a JSON string, so a number 1 in the script does not
                    // match the text "1".
                    tagged = tagged && itemTags &&
                             std::find(itemTags->begin(), itemTags->end(), Json(tag)) != itemTags->end();
                }
                if (tagged)
                    items.push_back(item);
            }
            return items;
        }
    }

    void QuorvexNativeStandIn::Install(const std::shared_ptr<JavaEnvironment>& environment)
    {
        if (!environment)
            throw ArgumentException("The campaign SDK needs a Java environment", "environment");
        auto& env = *environment;
        std::weak_ptr<QuorvexNativeState> weak = _state;
        {
            std::lock_guard lock(_state->mutex);
            _state->environment = environment;
        }

        // For each enum, its objects go both into the static fields of its class and into the
        // state. The lock is taken after the objects have been built and the class defined.
        for (const EnumTable* table : {&EnvironmentTable(), &SubscriptionTable(), &InAppTable()})
        {
            std::vector<std::pair<std::string, JavaValue>> fields;
            std::vector<std::pair<std::string, JavaObject>> constants;
            for (const char* name : table->Constants)
            {
                // One object serves both lists. Separate objects for the field and the state could
                // make SetStatus take a genuine constant for an unknown one.
                auto constant =
                    env.NewObject(table->ClassName, {Answer("toString", JavaKind::String, JavaValue::String(name)),
                                                     Answer("name", JavaKind::String, JavaValue::String(name))});
                fields.emplace_back(name, JavaValue::Object(constant));
                constants.emplace_back(name, constant);
            }
            env.DefineClass(table->ClassName, {}, std::move(fields));
            std::lock_guard lock(_state->mutex);
            _state->constants[table->ClassName] = std::move(constants);
        }
        // The callback type that presentations accept: one method that takes the result as a
        // boolean and returns nothing. Its name must match the one Complete calls.
        env.DefineInterface(CallbackInterface, {{"onComplete", {JavaParam::Of(JavaKind::Bool)}, JavaKind::Void}});

        // For calls that are accepted and have no effect. Their parameters are still declared, so
        // they are part of the manager's signature.
        const auto none = [](QuorvexNativeState&, const JavaArgs&) { return JavaValue::Null(); };
        const auto S = JavaParam::Of(JavaKind::String);
        const auto I = JavaParam::Of(JavaKind::Int);
        const auto B = JavaParam::Of(JavaKind::Bool);
        const auto D = JavaParam::Of(JavaKind::Double);
        const auto activity = JavaParam::Object(AndroidPlayer::ActivityClass);
        const auto callback = JavaParam::Object(CallbackInterface);
        // Makes the getter and setter of one enum property. The lambdas capture the class name as
        // a pointer, so it must be a constant that outlives the methods; the same name is the key
        // into statuses and constants.
        auto status = [&](const char* getter, const char* setter, const char* className) {
            return std::vector<JavaMethod>{
                Native(
                    weak, getter, {}, JavaKind::Object,
                    [className](QuorvexNativeState& state, const JavaArgs&) { return StatusObject(state, className); }),
                Native(weak, setter, {JavaParam::Object(className)}, JavaKind::Void,
                       [className](QuorvexNativeState& state, const JavaArgs& args) {
                           SetStatus(state, className, args[0]);
                           return JavaValue::Null();
                       }),
            };
        };

        std::vector<JavaMethod> methods{
            Native(weak, "init", {JavaParam::Object(AndroidPlayer::ApplicationClass), S, S, S}, JavaKind::Void,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       std::lock_guard lock(state.mutex);
                       state.initialized = true;
                       // Just the fourth argument is used. A null there keeps the client id from
                       // the script, and any text replaces it.
                       if (auto given = args[3].AsString())
                           state.clientId = given;
                       return JavaValue::Null();
                   }),
            Native(weak, "isInitialized", {}, JavaKind::Bool,
                   [](QuorvexNativeState& state, const JavaArgs&) {
                       std::lock_guard lock(state.mutex);
                       return JavaValue::Bool(state.initialized);
                   }),
            Native(weak, "getClientId", {}, JavaKind::String,
                   [](QuorvexNativeState& state, const JavaArgs&) {
                       std::lock_guard lock(state.mutex);
                       // The id is held back until init has been called, so a caller that asks too
                       // early sees null.
                       return state.initialized ? JavaValue::String(state.clientId) : JavaValue::Null();
                   }),
            Native(weak, "isLoggingEnabled", {}, JavaKind::Bool,
                   [](QuorvexNativeState& state, const JavaArgs&) {
                       std::lock_guard lock(state.mutex);
                       return JavaValue::Bool(state.logging);
                   }),
            Native(weak, "setLoggingEnabled", {B}, JavaKind::Void,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       std::lock_guard lock(state.mutex);
                       state.logging = args[0].AsBool();
                       return JavaValue::Null();
                   }),
            Native(weak, "getReferrerId", {}, JavaKind::String,
                   [](QuorvexNativeState& state, const JavaArgs&) {
                       std::lock_guard lock(state.mutex);
                       return JavaValue::String(state.referrerId);
                   }),
            Native(weak, "setReferrerId", {S}, JavaKind::Void,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       std::lock_guard lock(state.mutex);
                       state.referrerId = args[0].AsString();
                       return JavaValue::Null();
                   }),
            Native(weak, "getLimits", {}, JavaKind::Object,
                   [](QuorvexNativeState& state, const JavaArgs&) {
                       const Json& limits = ObjectOrNullField(state.script, "limits", "(root)");
                       // An empty object in place of absent limits lets the readers below fall
                       // back to 0 for each value, so the caller gets an object in every case.
                       const Json values = limits.is_null() ? Json::object() : limits;
                       auto number = [&](const char* method, const char* key) {
                           return Answer(method, JavaKind::Double,
                                         JavaValue::Double(NumberField(values, key, "limits")));
                       };
                       auto count = [&](const char* method, const char* key) {
                           return Answer(method, JavaKind::Int, JavaValue::Int(IntField(values, key, "limits")));
                       };
                       // The method names and the script keys differ slightly:
                       // getInterstitialPerSession reads "interstitialsPerSession" and
                       // getImpressionPerSession reads "impressionsPerSession".
                       return JavaValue::Object(EnvironmentOf(state)->NewObject(
                           LimitsClass, {number("getGlobalInterval", "globalInterval"),
                                         number("getSessionsInterval", "sessionsInterval"),
                                         number("getInterstitialInterval", "interstitialInterval"),
                                         count("getInterstitialPerSession", "interstitialsPerSession"),
                                         count("getImpressionPerSession", "impressionsPerSession")}));
                   }),
            Native(weak, "setup", {}, JavaKind::Void, none),
            Native(weak, "update", {}, JavaKind::Void, none),
            Native(weak, "provideCampaignFor", {S}, JavaKind::Object, ProvideCampaign),
            Native(weak, "getLastImpression", {I, S, S}, JavaKind::Object,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       // The first entry that matches type, campaign name and event name wins, in
                       // script order. A null argument matches an entry without that text, and an
                       // entry without "campaignType" counts as type 0.
                       for (const auto& impression : ArrayField(state.script, "lastImpressions"))
                           if (IntField(impression, "campaignType", "lastImpressions") == args[0].AsInt() &&
                               StringField(impression, "campaignName", "lastImpressions") == args[1].AsString() &&
                               StringField(impression, "eventName", "lastImpressions") == args[2].AsString())
                               return JavaValue::Object(
                                   BuildImpression(*EnvironmentOf(state), impression, "lastImpressions"));
                       return JavaValue::Null();
                   }),
            Native(weak, "presentPromoCampaign", {activity, I, S, D, callback}, JavaKind::Void,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       // Neither the type nor the other arguments affect the answer; the result
                       // and the delay come from the script.
                       Present(state, args[4]);
                       return JavaValue::Null();
                   }),
            Native(weak, "openCampaignDestination", {activity, I}, JavaKind::Void, none),
            Native(weak, "presentInAppCampaign", {activity, S, D, callback}, JavaKind::Void,
                   [weak](QuorvexNativeState& state, const JavaArgs& args) {
                       PresentInApp(weak, state, args);
                       return JavaValue::Null();
                   }),
            Native(weak, "closePresentedInAppCampaign", {}, JavaKind::Void,
                   [](QuorvexNativeState& state, const JavaArgs&) {
                       // Does nothing when no card was set up, since a scripted presentation has
                       // nothing on screen to close.
                       if (state.creatives != nullptr)
                           state.creatives->Hide();
                       return JavaValue::Null();
                   }),
            Native(weak, "trackAppLaunch", {}, JavaKind::Void, none),
            Native(weak, "trackImpression", {I}, JavaKind::Void, none),
            Native(weak, "trackImpressionWithInfo", {I, S}, JavaKind::Void,
                   [](QuorvexNativeState&, const JavaArgs& args) {
                       // Tests the syntax without throwing. A null argument is tested as the text
                       // "null", which is valid JSON, so calling without info logs nothing. Bad
                       // info is just logged, and the call still succeeds.
                       if (!Json::accept(args[1].AsString().value_or("null")))
                           Log::Error("[QuorvexNative]: trackImpressionWithInfo got info that is not JSON");
                       return JavaValue::Null();
                   }),
            Native(weak, "trackImpressionFail", {I, S}, JavaKind::Void, none),
            Native(weak, "trackClick", {I}, JavaKind::Void, none),
            Native(weak, "trackPurchaseClick", {I, S}, JavaKind::Void, none),
            Native(weak, "trackSubscriptionActivation", {B}, JavaKind::Void, none),
            Native(weak, "trackInApp", {S, S, S}, JavaKind::Void, none),
            Native(weak, "savePurchasedProduct", {S}, JavaKind::Void, none),
            Native(weak, "getContentList", {S, S, JavaParam::Of(JavaKind::StringArray)}, JavaKind::String,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       Json list = Json::array();
                       for (auto& item : MatchingContent(state, args, true))
                       {
                           // The group just selects items and is not part of the answer. All other
                           // keys of the item go out as they are in the script, and no match gives
                           // the text "[]".
                           item.erase("group");
                           list.push_back(std::move(item));
                       }
                       return JavaValue::String(list.dump());
                   }),
            Native(weak, "getEarliestContent", {S, S}, JavaKind::Object,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       // Earliest means first in the script; no dates are compared. Tags are not
                       // asked for, so the group and the key alone decide.
                       auto items = MatchingContent(state, args, false);
                       return items.empty() ? JavaValue::Null()
                                            : JavaValue::Object(
                                                  BuildContentItem(*EnvironmentOf(state), items.front(), "content"));
                   }),
            Native(weak, "getLatestContent", {S, S}, JavaKind::Object,
                   [](QuorvexNativeState& state, const JavaArgs& args) {
                       auto items = MatchingContent(state, args, false);
                       // The last match in the script. With a single match it has the same content
                       // as the earliest one.
                       return items.empty()
                                  ? JavaValue::Null()
                                  : JavaValue::Object(BuildContentItem(*EnvironmentOf(state), items.back(), "content"));
                   }),
        };
        for (auto&& pair : {status("getEnvironment", "setEnvironment", EnvironmentClass),
                            status("getSubscriptionStatus", "setSubscriptionStatus", SubscriptionStateClass),
                            status("getInAppStatus", "setInAppStatus", InAppStatusClass)})
            methods.insert(methods.end(), pair.begin(), pair.end());
        // One method without parameters for each detail call, with its own copy of the type list.
        for (const auto& detail : DetailCalls())
            methods.push_back(Native(weak, detail.first, {}, JavaKind::Object,
                                     [types = detail.second](QuorvexNativeState& state, const JavaArgs&) {
                                         return CurrentDetail(state, types);
                                     }));

        // Comes after the enum loop, so the constants are in place before a status getter can be
        // called through the manager.
        auto manager = env.NewObject(ManagerClass, std::move(methods));
        {
            std::lock_guard lock(_state->mutex);
            _state->manager = manager;
        }
        // getInstance hands out the same manager on each call. The class keeps it alive, even past
        // the SDK object; its methods then throw through Alive.
        env.DefineClass(ManagerClass,
                        {JavaMethod::Make("getInstance", {}, JavaKind::Object,
                                          [manager](const JavaArgs&) { return JavaValue::Object(manager); })});
        // The presentation calls take an activity, so the player class has to exist. One that is
        // already defined is left alone.
        if (!env.HasClass(AndroidPlayer::ClassName))
            AndroidPlayer::InstallStandIn(env);
    }
}
