#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Attribution
{
    enum class Environment
    {
        Sandbox,
        Production,
    };

    // The SDK's own levels: Verbose shows everything, Error only errors.
    enum class LogLevel : std::int32_t
    {
        Verbose = 1,
        Debug = 2,
        Info = 3,
        Warn = 4,
        Error = 5,
        Assert = 6,
        Suppress = 7,
    };

    const char* ToString(Environment environment);
    const char* ToString(LogLevel level);

    // An attribution as the SDK reports it.
    struct AttributionData
    {
        std::string Adid;
        std::string Network;
        std::string Campaign;
        std::string Adgroup;
        friend bool operator==(const AttributionData&, const AttributionData&) = default;
    };

    // What the SDK is started with. The app token and the secret are keys: the stand-in keeps
    // them for its checks and never writes them to the log.
    struct Config
    {
        std::string AppToken;
        Attribution::Environment Environment = Environment::Sandbox;
        Attribution::LogLevel LogLevel = LogLevel::Info;
        // The SDK's own messages.
        std::function<void(const std::string&)> LogDelegate;
        // Whether the advertising identifier may be read.
        bool ReadAdvertisingId = false;
        std::string ExternalDeviceId;
        bool SendInBackground = false;
        std::int64_t SecretId = 0;
        std::int64_t Info1 = 0;
        std::int64_t Info2 = 0;
        std::int64_t Info3 = 0;
        std::int64_t Info4 = 0;
        std::function<void(const AttributionData&)> AttributionChanged;

        void SetAppSecret(std::int64_t secretId, std::int64_t info1, std::int64_t info2, std::int64_t info3,
                          std::int64_t info4)
        {
            SecretId = secretId;
            Info1 = info1;
            Info2 = info2;
            Info3 = info3;
            Info4 = info4;
        }
    };

    // What the stand-in reports after it starts, read from the setting "AttributionScript": a
    // JSON object {"adid", "network", "campaign", "adgroup" (texts), "delayMs" (0 or more),
    // "held" (true: the SDK knew the attribution from an earlier run, so it holds it at start
    // and reports no change)}, or "none" (or no setting): no attribution ever.
    struct Script
    {
        std::optional<AttributionData> Attribution;
        int DelayMs = 0;
        bool Held = false;

        static constexpr const char* Setting = "AttributionScript";
        static constexpr std::size_t MaxLength = 4096;
        // Throws ArgumentException naming the faulty place.
        static Script Parse(std::string_view text);
    };

    // The SDK's component. Its object must bear BridgeObjectName: the SDK's native side sends
    // its callbacks to the object of that name.
    class AttributionSdk : public Component
    {
    public:
        static constexpr const char* BridgeObjectName = "Adjust";

        void SetAppToken(std::string token) { _appToken = std::move(token); }
        void SetStartManually(bool manual) { _startManually = manual; }
        void SetEnvironment(Attribution::Environment environment) { _environment = environment; }
        void SetLogLevel(Attribution::LogLevel level) { _logLevel = level; }

        const std::string& AppToken() const { return _appToken; }
        bool StartManually() const { return _startManually; }
        Attribution::Environment Environment() const { return _environment; }
        Attribution::LogLevel LogLevel() const { return _logLevel; }

        // The native side's attribution message.
        void OnNativeAttribution(const AttributionData& attribution);

    private:
        std::string _appToken;
        bool _startManually = false;
        Attribution::Environment _environment = Environment::Sandbox;
        Attribution::LogLevel _logLevel = LogLevel::Info;
    };

    // The SDK's native side on the desktop: records what the game hands it and reports the
    // scripted attribution through the bridge object, on the main thread.
    class AttributionSdkStandIn
    {
    public:
        static AttributionSdkStandIn& DefaultInstance();
        ~AttributionSdkStandIn();

        // Starts once; the script is the one set, else the setting's.
        void Start(Config config);
        // The attribution the SDK knows, if any.
        std::optional<AttributionData> GetAttribution() const { return _attribution; }
        void AddSessionCallbackParameter(const std::string& key, const std::string& value);
        void AddSessionPartnerParameter(const std::string& key, const std::string& value);
        void SetOfflineMode(bool enabled);
        void SetDeviceToken(const std::string& token);

        // Controls and records of the stand-in.
        void SetScript(Script script) { _script = std::move(script); }
        bool Started() const { return _started.has_value(); }
        const Config& Configuration() const;
        const std::map<std::string, std::string>& CallbackParameters() const { return _callbackParameters; }
        const std::map<std::string, std::string>& PartnerParameters() const { return _partnerParameters; }
        // Every switch of the offline mode, in order.
        const std::vector<bool>& OfflineSwitches() const { return _offline; }
        const std::optional<std::string>& DeviceToken() const { return _deviceToken; }
        int DeviceTokenCalls() const { return _deviceTokenCalls; }
        // Reports an attribution change now, as the native side does.
        void Report(const AttributionData& attribution);
        void Reset();

    private:
        // The SDK's own message.
        void Say(const std::string& message) const;
        // Hands the attribution to the bridge object; false when no active one is found.
        bool Deliver(const AttributionData& attribution);

        std::optional<Script> _script;
        std::optional<Config> _started;
        std::optional<AttributionData> _attribution;
        std::map<std::string, std::string> _callbackParameters;
        std::map<std::string, std::string> _partnerParameters;
        std::vector<bool> _offline;
        std::optional<std::string> _deviceToken;
        int _deviceTokenCalls = 0;
        CancellationTokenSource _pending;
    };
}
