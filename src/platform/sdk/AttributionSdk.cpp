/*
 * Plays the native side of an attribution SDK on the desktop. Start stores the config, takes the
 * script from SetScript or else from the settings, and either holds the scripted attribution
 * silently or launches a coroutine that calls Report later. Report looks for the bridge component
 * in the loaded scenes, and that component calls the AttributionChanged callback of the shared
 * instance's config. A report therefore reaches the game only after Start and while an active
 * bridge object exists.
 */
#include "platform/sdk/AttributionSdk.h"

#include "platform/async/Scheduler.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/LocalSettings.h"
#include "utilities/Exceptions.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Platform::Attribution
{
    using Korvane::Utilities::ArgumentException;
    using Json = nlohmann::json;

    namespace
    {
        std::string Tagged(std::string_view message)
        {
            return Log::Tagged({"Attribution SDK"}, message);
        }

        // The message carries the setting's name and the faulty place but no script content,
        // because ScriptFromSettings logs it.
        [[noreturn]] void Fault(const std::string& place, const std::string& message)
        {
            throw ArgumentException(std::string(Script::Setting) + ": " + place + ": " + message);
        }

        // A missing key reads as an empty text, so even {} yields an attribution, with four empty
        // fields, while "none" yields no attribution at all.
        std::string Text(const Json& object, const char* key)
        {
            auto found = object.find(key);
            if (found == object.end())
                return {};
            if (!found->is_string())
                Fault(key, "must be a text");
            return found->get<std::string>();
        }

        Script ScriptFromSettings()
        {
            const auto text = LocalSettings::Current().Get(Script::Setting);
            if (!text)
                return {};
            try
            {
                return Script::Parse(*text);
            }
            catch (const ArgumentException& error)
            {
                // The fault's place only: the script is the machine's.
                Log::Error(Tagged(std::string(error.what()) + "; no attribution is reported"));
                return {};
            }
        }

        // The active bridge object of the loaded scenes.
        AttributionSdk* FindBridge()
        {
            Engine* engine = Engine::Current();
            if (engine == nullptr)
                return nullptr;
            for (Scene* scene : engine->GetScenes().LoadedScenes())
                for (SceneObject* root : scene->RootObjects())
                {
                    // The bridge may be a root or lie below one. An inactive or destroyed match,
                    // or one without the component, is passed over and the search goes on with the
                    // next root.
                    SceneObject* object = root->Name() == AttributionSdk::BridgeObjectName
                                              ? root
                                              : root->FindChild(AttributionSdk::BridgeObjectName);
                    if (object != nullptr && object->ActiveInHierarchy() && !object->IsDestroyed())
                        if (auto* bridge = object->GetComponent<AttributionSdk>())
                            return bridge;
                }
            return nullptr;
        }
    }

    const char* ToString(Environment environment)
    {
        return environment == Environment::Production ? "Production" : "Sandbox";
    }

    const char* ToString(LogLevel level)
    {
        switch (level)
        {
        case LogLevel::Verbose:
            return "Verbose";
        case LogLevel::Debug:
            return "Debug";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warn:
            return "Warn";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Assert:
            return "Assert";
        case LogLevel::Suppress:
            return "Suppress";
        }
        // Reached only by a number cast to LogLevel that matches no enumerator.
        return "Unknown";
    }

    Script Script::Parse(std::string_view text)
    {
        if (text.size() > MaxLength)
            Fault("(text)", "is longer than " + std::to_string(MaxLength) + " characters");
        if (text == "none")
            return {};
        // The false argument turns parse exceptions off: bad syntax comes back as a discarded
        // value and leaves through Fault like the other errors.
        const Json root = Json::parse(text, nullptr, false);
        if (root.is_discarded())
            Fault("(text)", "is neither \"none\" nor JSON");
        if (!root.is_object())
            Fault("(text)", "must be an object");
        Script script;
        script.Attribution =
            AttributionData{Text(root, "adid"), Text(root, "network"), Text(root, "campaign"), Text(root, "adgroup")};
        if (auto delay = root.find("delayMs"); delay != root.end())
        {
            // The upper bound keeps the cast to int exact: 2147483647 passes and 2147483648
            // faults. 5.0 faults too, since JSON numbers with a fraction part are not stored as
            // integers.
            if (!delay->is_number_integer() || (!delay->is_number_unsigned() && delay->get<std::int64_t>() < 0) ||
                delay->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                Fault("delayMs", "must be a whole number from 0 up");
            script.DelayMs = static_cast<int>(delay->get<std::int64_t>());
        }
        if (auto held = root.find("held"); held != root.end())
        {
            if (!held->is_boolean())
                Fault("held", "must be true or false");
            script.Held = held->get<bool>();
        }
        return script;
    }

    void AttributionSdk::OnNativeAttribution(const AttributionData& attribution)
    {
        auto& native = AttributionSdkStandIn::DefaultInstance();
        if (native.Started() && native.Configuration().AttributionChanged)
            native.Configuration().AttributionChanged(attribution);
    }

    AttributionSdkStandIn& AttributionSdkStandIn::DefaultInstance()
    {
        static AttributionSdkStandIn instance;
        return instance;
    }

    AttributionSdkStandIn::~AttributionSdkStandIn()
    {
        // The waiting coroutine holds this object by reference, so its wait is cancelled before
        // the members go.
        _pending.Cancel();
    }

    void AttributionSdkStandIn::Start(Config config)
    {
        if (_started)
        {
            Log::Warning(Tagged("started already; the second start is ignored"));
            return;
        }
        // Stored before the first Say, which takes its handler and level from here. The message
        // tells only whether the app token is empty.
        _started = std::move(config);
        Say(std::string("started, environment ") + ToString(_started->Environment) +
            (_started->AppToken.empty() ? ", without an app token" : ""));
        const Script script = _script ? *_script : ScriptFromSettings();
        if (!script.Attribution)
            return;
        if (script.Held)
        {
            // GetAttribution can answer at once, and AttributionChanged is not called.
            _attribution = script.Attribution;
            return;
        }
        // Without a current scheduler the scripted report is dropped, and GetAttribution stays
        // empty until someone calls Report directly.
        Scheduler* scheduler = Scheduler::Current();
        if (scheduler == nullptr)
            return;
        // The lambda captures nothing because its closure is a temporary that dies with this
        // statement, while the coroutine may still be suspended. What it needs travels as
        // parameters, which live in the coroutine's frame: the attribution, delay and token as
        // copies, self as a reference.
        [](AttributionSdkStandIn& self, AttributionData attribution, int delay,
           CancellationToken token) -> Task<> {
            // Never inside Start: the earliest report comes at the next frame.
            if (delay > 0)
                co_await Delay(delay, token);
            else
                co_await NextFrame(token);
            self.Report(attribution);
        }(*this, *script.Attribution, script.DelayMs, _pending.Token())
                                           .Forget();
    }

    void AttributionSdkStandIn::Report(const AttributionData& attribution)
    {
        // Set before delivery, so a callback that asks GetAttribution sees the new value, and it
        // stays known even when no bridge is found.
        _attribution = attribution;
        Say("attribution changed");
        if (!Deliver(attribution))
            Log::Warning(Tagged(std::string("no active object \"") + AttributionSdk::BridgeObjectName +
                                "\" receives the attribution"));
    }

    // SetOfflineMode and SetDeviceToken may be called before Start; with no config yet, their
    // messages go to the debug log.
    void AttributionSdkStandIn::Say(const std::string& message) const
    {
        // Up to Info the SDK's messages go to the game's handler; quieter levels keep them.
        if (_started && _started->LogDelegate && _started->LogLevel <= LogLevel::Info)
            _started->LogDelegate(message);
        else
            Log::Debug(Tagged(message));
    }

    bool AttributionSdkStandIn::Deliver(const AttributionData& attribution)
    {
        AttributionSdk* bridge = FindBridge();
        if (bridge == nullptr)
            return false;
        bridge->OnNativeAttribution(attribution);
        return true;
    }

    const Config& AttributionSdkStandIn::Configuration() const
    {
        // Applies before Start and again after Reset, which also ends the life of a reference
        // returned earlier.
        if (!_started)
            throw Korvane::Utilities::InvalidOperationException("The attribution SDK has not started");
        return *_started;
    }

    void AttributionSdkStandIn::AddSessionCallbackParameter(const std::string& key, const std::string& value)
    {
        _callbackParameters[key] = value;
    }

    void AttributionSdkStandIn::AddSessionPartnerParameter(const std::string& key, const std::string& value)
    {
        _partnerParameters[key] = value;
    }

    void AttributionSdkStandIn::SetOfflineMode(bool enabled)
    {
        Say(std::string("offline mode ") + (enabled ? "on" : "off"));
        // Repeated values are recorded too: on, on, off gives three entries.
        _offline.push_back(enabled);
    }

    void AttributionSdkStandIn::SetDeviceToken(const std::string& token)
    {
        Say("device token set");
        // The last token wins, while the counter includes repeated calls with the same token.
        _deviceToken = token;
        ++_deviceTokenCalls;
    }

    void AttributionSdkStandIn::Reset()
    {
        _pending.Cancel();
        // The next Start takes its token from this new source; one from the cancelled source would
        // end its report before it was made.
        _pending = CancellationTokenSource();
        _script.reset();
        _started.reset();
        _attribution.reset();
        _callbackParameters.clear();
        _partnerParameters.clear();
        _offline.clear();
        _deviceToken.reset();
        _deviceTokenCalls = 0;
    }
}
