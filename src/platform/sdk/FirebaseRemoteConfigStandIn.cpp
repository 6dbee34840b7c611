/*
 * Simulates remote configuration in two steps: a fetch reads the server's values into a holding
 * place, and ActivateAsync then makes them the ones GetValue sees. All values are kept as text,
 * whether they come from the server or from the registered defaults. The server is a map set in
 * memory or a local JSON file, and the mode and delay decide how a fetch ends. Time for the cache
 * comes from the current scheduler, so fetches and cache checks depend on one being present.
 */
#include "platform/sdk/FirebaseRemoteConfigStandIn.h"

#include "platform/async/Scheduler.h"
#include "platform/storage/AtomicFile.h"
#include "platform/sdk/LocalSettings.h"
#include "utilities/Exceptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Platform
{
    namespace
    {
        // to_chars writes the shortest text that reads back as the same value: 0.1f gives "0.1",
        // where std::to_string would give "0.100000".
        template <class T>
        std::string Shortest(T value)
        {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        }

        std::string ToText(const FirebaseRemoteConfigStandIn::DefaultValue& value)
        {
            return std::visit(
                [](const auto& v) -> std::string {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, bool>)
                        return v ? "true" : "false";
                    else if constexpr (std::is_same_v<T, std::string>)
                        return v;
                    else if constexpr (std::is_floating_point_v<T>)
                        return Shortest(v);
                    else
                        return std::to_string(v);
                },
                value);
        }

        // Seconds on the scheduler's clock; without a scheduler time stands at 0, so a cached
        // answer does not age.
        double Now()
        {
            auto* scheduler = Scheduler::Current();
            return scheduler ? scheduler->Time() : 0.0;
        }

        // Caps the wait at one day, 86,400,000 ms, so a huge 64-bit timeout still fits the int.
        int ToDelay(std::uint64_t milliseconds)
        {
            return static_cast<int>(std::min<std::uint64_t>(milliseconds, 24ull * 60 * 60 * 1000));
        }
    }

    // Lowers ASCII letters only, so the result does not depend on the locale. Empty text reads as
    // false, which makes a key with no value at all false instead of an error.
    bool FirebaseRemoteConfigStandIn::ConfigValue::BooleanValue() const
    {
        std::string lower = StringValue;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
            if (lower == yes)
                return true;
        for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
            if (lower == no)
                return false;
        throw Korvane::Utilities::ArgumentException("\"" + StringValue + "\" can't be read as a boolean");
    }

    FirebaseRemoteConfigStandIn& FirebaseRemoteConfigStandIn::DefaultInstance()
    {
        static FirebaseRemoteConfigStandIn instance = [] {
            FirebaseRemoteConfigStandIn sdk;
            const auto& settings = LocalSettings::Current();
            if (auto file = settings.Get("RemoteConfigFile"))
                sdk._serverFile = *file;
            // An unknown mode is ignored and leaves the default, a normal answer.
            if (auto mode = settings.Get("RemoteConfigFetchMode"))
            {
                if (*mode == "fail")
                    sdk._mode = FetchMode::Fail;
                else if (*mode == "cancel")
                    sdk._mode = FetchMode::Cancel;
                else if (*mode == "hang")
                    sdk._mode = FetchMode::Hang;
            }
            if (auto delay = settings.Get("RemoteConfigFetchDelayMs"))
            {
                int ms = 0;
                const auto result = std::from_chars(delay->data(), delay->data() + delay->size(), ms);
                // Text that does not begin with a number, a number too large for int, or a
                // negative one leaves the delay at 0.
                if (result.ec == std::errc() && ms >= 0)
                    sdk._delayMs = ms;
            }
            return sdk;
        }();
        return instance;
    }

    // Also drops the file, mode and delay taken from the settings, since DefaultInstance reads
    // those just once, when the instance is built.
    void FirebaseRemoteConfigStandIn::Reset()
    {
        *this = FirebaseRemoteConfigStandIn();
    }

    void FirebaseRemoteConfigStandIn::SetServerValues(std::map<std::string, std::string, std::less<>> values)
    {
        _serverValues = std::move(values);
    }

    Task<> FirebaseRemoteConfigStandIn::SetConfigSettingsAsync(ConfigSettings settings)
    {
        _settings = settings;
        return CompletedTask();
    }

    Task<> FirebaseRemoteConfigStandIn::SetDefaultsAsync(std::vector<std::pair<std::string, DefaultValue>> defaults)
    {
        // Each call replaces the whole set of defaults; if a key occurs twice in the list, the
        // later value wins.
        _defaults.clear();
        for (auto& [key, value] : defaults)
            _defaults[key] = ToText(value);
        return CompletedTask();
    }

    // An empty map is a successful answer from a server that holds nothing; nullopt means the file
    // could not be read or understood, and fails the fetch.
    std::optional<std::map<std::string, std::string, std::less<>>> FirebaseRemoteConfigStandIn::ReadServer() const
    {
        // Values set in memory take precedence over the file.
        if (_serverValues)
            return _serverValues;
        std::map<std::string, std::string, std::less<>> values;
        if (!_serverFile)
            return values;
        const auto text = AtomicFile::Read(*_serverFile, ServerFileReadLimit);
        if (!text)
            return std::nullopt;
        return ParseServerValues(*text);
    }

    std::optional<std::map<std::string, std::string, std::less<>>> FirebaseRemoteConfigStandIn::ParseServerValues(
        std::string_view text)
    {
        std::map<std::string, std::string, std::less<>> values;
        const auto json = nlohmann::json::parse(text, nullptr, false);
        // Covers bad JSON too, as a failed parse gives a discarded value, which is not an object.
        if (!json.is_object())
            return std::nullopt;
        // Nested objects and arrays match no branch, so their keys are left out and GetValue falls
        // back to the default.
        for (const auto& [key, value] : json.items())
        {
            if (value.is_string())
                values[key] = value.get<std::string>();
            else if (value.is_boolean())
                values[key] = value.get<bool>() ? "true" : "false";
            else if (value.is_null())
                values[key] = "";
            else if (value.is_number())
                values[key] = value.dump();
        }
        return values;
    }

    Task<> FirebaseRemoteConfigStandIn::FetchAsync(std::uint64_t cacheExpirationMilliseconds)
    {
        // Counts every call, even one that RunFetch then answers from the cache.
        ++_fetches;
        return RunFetch(cacheExpirationMilliseconds);
    }

    Task<> FirebaseRemoteConfigStandIn::RunFetch(std::uint64_t cacheExpirationMilliseconds)
    {
        // An answer at 10 s with an expiry of 5000 ms still serves a call at 12 s, as 2000 < 5000.
        // An expiry of 0 always fetches. Returning here leaves the fetched values as they are.
        if (_lastAnswer && (Now() - *_lastAnswer) * 1000.0 < static_cast<double>(cacheExpirationMilliseconds))
            co_return;
        const std::uint64_t timeout = _settings.FetchTimeoutInMilliseconds;
        // A delay of 300 ms against a timeout of 200 ms waits 200 ms and fails; a delay equal to
        // the timeout still answers.
        if (_mode == FetchMode::Hang || static_cast<std::uint64_t>(_delayMs) > timeout)
        {
            co_await Delay(ToDelay(timeout));
            throw std::runtime_error("The remote configuration fetch timed out");
        }
        if (_delayMs > 0)
            co_await Delay(_delayMs);
        // The mode is tested after the wait, so a change to fail or cancel made during the delay
        // still takes effect.
        if (_mode == FetchMode::Fail)
            throw std::runtime_error("The remote configuration fetch failed");
        if (_mode == FetchMode::Cancel)
            throw OperationCanceledException();
        auto server = ReadServer();
        if (!server)
            throw std::runtime_error("The remote configuration server's file is not a JSON object");
        // Reached on success alone: a failed or cancelled fetch keeps the earlier values and does
        // not start a new cache period.
        _fetched = std::move(*server);
        _lastAnswer = Now();
    }

    Task<bool> FirebaseRemoteConfigStandIn::ActivateAsync()
    {
        if (!_fetched)
            return FromResult(false);
        // Replaces the active values as a whole, so a key absent from the new fetch goes back to
        // its default.
        _active = std::move(*_fetched);
        // A moved-from optional still counts as filled; without the reset a second call would
        // report true and overwrite the active values.
        _fetched.reset();
        return FromResult(true);
    }

    FirebaseRemoteConfigStandIn::ConfigValue FirebaseRemoteConfigStandIn::GetValue(std::string_view key) const
    {
        // A remote value wins even when it is empty text, as a JSON null becomes.
        if (auto it = _active.find(key); it != _active.end())
            return {it->second, ValueSource::Remote};
        if (auto it = _defaults.find(key); it != _defaults.end())
            return {it->second, ValueSource::Default};
        return {std::string(), ValueSource::Static};
    }
}
