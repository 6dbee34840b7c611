/*
 * Feeds the game's own settings to the remote-config SDK as defaults, fetches newer values and
 * reads them back as typed values. Initialize sends the settings and the defaults, and stores the
 * interval that FetchConfig later uses as the expiration. A fetch runs detached and answers
 * through its callback after switching to the main thread. The typed getters share Get, which logs
 * a warning and falls back to the caller's default when a value is empty or can't be converted.
 */
#include "services/FirebaseRemoteConfigProvider.h"

#include "platform/async/Scheduler.h"
#include "platform/log/Log.h"
#include "services/ConfigService.h"
#include "services/GameConfig.h"
#include "utilities/Exceptions.h"

#include <charconv>
#include <cmath>

namespace Korvane::Orlath::Configs
{
    using Korvane::Utilities::ArgumentException;
    using Platform::Task;

    namespace
    {
        // Returns a view into the same characters, so the result is valid just as long as the text
        // behind it.
        std::string_view Trim(std::string_view text)
        {
            auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
            while (!text.empty() && space(text.front()))
                text.remove_prefix(1);
            while (!text.empty() && space(text.back()))
                text.remove_suffix(1);
            return text;
        }

        // Accepts a number only if it takes up the whole text apart from outer white space and a
        // leading plus: " +12 " gives 12, while "12.5" read as an integer stops at the point and
        // throws.
        template <class T>
        T ParseNumber(std::string_view text, const char* typeName)
        {
            text = Trim(text);
            // from_chars takes a minus sign but not a plus, so the plus is removed first.
            if (!text.empty() && text.front() == '+')
                text.remove_prefix(1);
            T value{};
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            if (result.ec == std::errc::result_out_of_range)
                throw ArgumentException(std::string("Value was either too large or too small for ") + typeName + ".");
            if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
                throw ArgumentException("Input string was not in a correct format.");
            // from_chars also reads "inf" and "nan" for floating-point types; neither is allowed
            // as a setting.
            if constexpr (std::is_floating_point_v<T>)
                if (!std::isfinite(value))
                    throw ArgumentException("Input string was not in a correct format.");
            return value;
        }

        // Runs by itself with nobody awaiting it. The task and the callback are held by value in
        // the coroutine, but the SDK is a reference and must outlive the fetch.
        Platform::Detail::Detached RunFetch(Task<> fetch, FirebaseRemoteConfigProvider::Sdk& sdk,
                                            std::function<void(bool)> callback)
        {
            // A catch block can't contain co_await, so the outcome is kept in a flag and handled
            // after the switch of thread.
            bool fetched = false;
            try
            {
                co_await fetch;
                fetched = true;
            }
            catch (...)
            {
            }
            try
            {
                co_await Platform::SwitchToMainThread();
            }
            catch (...)
            {
                // Without the main thread neither the activation nor the callback may run, so the
                // coroutine ends here and the caller gets no answer.
                co_return;
            }
            if (fetched)
            {
                // The activation is started and not awaited: callback(true) tells that the fetch
                // succeeded, not that the activation has finished.
                sdk.ActivateAsync().Forget();
                if (callback)
                    callback(true);
            }
            else if (callback)
            {
                callback(false);
            }
        }
    }

    // config is a reference that is read after the first await, so the caller must keep it alive
    // while the task runs.
    Task<> FirebaseRemoteConfigProvider::Initialize(std::int16_t minFetchIntervalMinutes,
                                                    std::uint64_t fetchTimeoutMilliseconds, const GameConfig& config)
    {
        // Stored before the first await, so that a FetchConfig call made while the settings are
        // still being sent already uses it.
        _fetchIntervalMinutes = minFetchIntervalMinutes;
        Sdk::ConfigSettings settings;
        settings.FetchTimeoutInMilliseconds = fetchTimeoutMilliseconds;
        // A negative interval becomes 0 before the cast; cast directly, it would turn into a huge
        // unsigned number. 12 minutes give 12 * 60 * 1000 = 720000 milliseconds.
        settings.MinimumFetchIntervalInMilliseconds =
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, minFetchIntervalMinutes)) * 60 * 1000;
        co_await _sdk.SetConfigSettingsAsync(settings);

        const LevelConfig& level = config.FirstLevel();
        const auto& marketing = config.Marketing();
        using Default = Sdk::DefaultValue;
        // The defaults are gathered first and handed over in one call. Each value keeps the type
        // of its config field, as far as DefaultValue can hold it.
        std::vector<std::pair<std::string, Default>> defaults;
        auto add = [&](const char* key, Default value) { defaults.emplace_back(key, std::move(value)); };
        add(ConfigService::DefaultBoostersCountKey, config.Profile().DefaultBombsCount);
        add(ConfigService::BoostersForRewardKey, marketing.CountGivenForAd);
        add(ConfigService::QteShowSecondsKey, marketing.QteShowTimeSeconds);
        add(ConfigService::QteTimeoutKey, marketing.QteTimeout);
        add(ConfigService::QteBoostersForRewardKey, marketing.QteBoosterCount);
        add(ConfigService::MinTilesGroupKey, level.MinCellsInGroup());
        add(ConfigService::ReviveButtonSecondsKey, marketing.ReviveBtnFadeTime);
        add(ConfigService::ColumnsCountKey, level.Columns());
        add(ConfigService::RowsCountKey, level.Rows());
        add(ConfigService::PotRangeKey, level.PotRange());
        add(ConfigService::PotDifferenceKey, level.PotDifference());
        add(ConfigService::NeighborUnfreezeKey, level.NeighborUnfreeze());
        add(ConfigService::MovableFrozenCellKey, level.MovableFrozenCell());
        co_await _sdk.SetDefaultsAsync(std::move(defaults));
    }

    void FirebaseRemoteConfigProvider::FetchConfig(std::function<void(bool)> callback)
    {
        // Before Initialize has run the interval is 0, and so is the expiration.
        const auto expiration =
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, _fetchIntervalMinutes)) * 60 * 1000;
        Task<> fetch;
        try
        {
            fetch = _sdk.FetchAsync(expiration);
        }
        catch (...)
        {
            // An exception thrown by the call itself becomes a failed task, so RunFetch reports it
            // as callback(false) like a fetch that fails later.
            fetch = Platform::FromException(std::current_exception());
        }
        RunFetch(std::move(fetch), _sdk, std::move(callback));
    }

    // Looks the key up, refuses an empty text and lets convert make the value. A std::exception
    // from any of these steps ends in the warning and the default, so it doesn't reach the caller.
    template <class T, class Convert>
    T FirebaseRemoteConfigProvider::Get(const std::string& key, T defaultValue, Convert convert)
    {
        try
        {
            const auto value = _sdk.GetValue(key);
            if (value.StringValue.empty())
                throw ArgumentException("String value of " + key + " is null or empty.");
            return convert(value);
        }
        catch (const std::exception& error)
        {
            Platform::Log::Warning("Something wrong when trying to get " + key + " key from " +
                                   "FirebaseRemoteConfigProvider" + "\n Inner message=" + error.what() +
                                   " \n Default value will be used instead.");
            return defaultValue;
        }
    }

    std::int32_t FirebaseRemoteConfigProvider::GetInt(const std::string& key, std::int32_t defaultValue)
    {
        return Get(key, defaultValue,
                   [](const Sdk::ConfigValue& v) { return ParseNumber<std::int32_t>(v.StringValue, "an Int32"); });
    }

    float FirebaseRemoteConfigProvider::GetFloat(const std::string& key, float defaultValue)
    {
        return Get(key, defaultValue,
                   [](const Sdk::ConfigValue& v) { return ParseNumber<float>(v.StringValue, "a Single"); });
    }

    // An empty remote text can't be told from a missing one here: both give the default.
    std::string FirebaseRemoteConfigProvider::GetString(const std::string& key, const std::string& defaultValue)
    {
        return Get(key, defaultValue, [](const Sdk::ConfigValue& v) { return v.StringValue; });
    }

    // The text is checked just for being empty; its reading as true or false is left to the SDK's
    // BooleanValue.
    bool FirebaseRemoteConfigProvider::GetBool(const std::string& key, bool defaultValue)
    {
        return Get(key, defaultValue, [](const Sdk::ConfigValue& v) { return v.BooleanValue(); });
    }
}
