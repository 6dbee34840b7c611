#pragma once

#include "platform/async/Task.h"

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform
{
    // The remote-configuration facility of the app-platform SDK, on the desktop. The
    // "server" values come from a local JSON object (key to text, number or bool) read at each
    // fetch from the file of the setting "RemoteConfigFile" (none: the server holds nothing).
    // A fetch answers after a settable delay, or fails or is cancelled as set; one that takes
    // longer than the fetch timeout fails at the timeout, as the SDK's own does. Main thread.
    class FirebaseRemoteConfigStandIn
    {
    public:
        struct ConfigSettings
        {
            std::uint64_t FetchTimeoutInMilliseconds = 60000;
            std::uint64_t MinimumFetchIntervalInMilliseconds = 12 * 60 * 60 * 1000;
        };

        // A registered in-app default: a boxed number or bool.
        using DefaultValue = std::variant<bool, std::int16_t, std::int32_t, std::int64_t, float, double, std::string>;

        enum class ValueSource
        {
            Static,
            Default,
            Remote,
        };

        struct ConfigValue
        {
            std::string StringValue;
            ValueSource Source = ValueSource::Static;
            // "true", "1", "yes", "y", "on" (any case) and the opposites; anything else throws
            // FormatException-like ArgumentException.
            bool BooleanValue() const;
        };

        enum class FetchMode
        {
            Answer,
            Fail,
            Cancel,
            // Never answers by itself: the fetch fails at the timeout.
            Hang,
        };

        // The process's instance. Its fetch mode and delay start from the settings
        // "RemoteConfigFetchMode" (answer, fail, cancel, hang) and "RemoteConfigFetchDelayMs".
        static FirebaseRemoteConfigStandIn& DefaultInstance();

        Task<> SetConfigSettingsAsync(ConfigSettings settings);
        Task<> SetDefaultsAsync(std::vector<std::pair<std::string, DefaultValue>> defaults);
        // Ends completed, failed or cancelled. Within cacheExpiration of the last fetch that
        // answered, it answers at once from what that fetch got.
        Task<> FetchAsync(std::uint64_t cacheExpirationMilliseconds);
        // Makes the last fetched values the active ones; false when there was nothing new.
        Task<bool> ActivateAsync();
        // The active remote value, else the registered default, else the empty static value.
        ConfigValue GetValue(std::string_view key) const;

        const ConfigSettings& Settings() const { return _settings; }

        // Controls of the stand-in.
        void SetServerFile(std::optional<std::filesystem::path> file) { _serverFile = std::move(file); }
        static constexpr std::size_t ServerFileReadLimit = std::size_t{1} << 20;
        // The server's values from a file's text (texts, numbers, true/false and null as text);
        // nothing when it is no JSON object.
        static std::optional<std::map<std::string, std::string, std::less<>>> ParseServerValues(std::string_view text);
        void SetServerValues(std::map<std::string, std::string, std::less<>> values);
        void SetFetchMode(FetchMode mode) { _mode = mode; }
        void SetFetchDelay(int milliseconds) { _delayMs = milliseconds; }
        int FetchCount() const { return _fetches; }
        // Back to a new SDK: no settings, defaults, values, server or fetches.
        void Reset();

    private:
        Task<> RunFetch(std::uint64_t cacheExpirationMilliseconds);
        std::optional<std::map<std::string, std::string, std::less<>>> ReadServer() const;

        ConfigSettings _settings;
        std::map<std::string, std::string, std::less<>> _defaults;
        std::map<std::string, std::string, std::less<>> _active;
        std::optional<std::map<std::string, std::string, std::less<>>> _fetched;
        std::optional<std::map<std::string, std::string, std::less<>>> _serverValues;
        std::optional<std::filesystem::path> _serverFile;
        std::optional<double> _lastAnswer;
        FetchMode _mode = FetchMode::Answer;
        int _delayMs = 0;
        int _fetches = 0;
    };
}
