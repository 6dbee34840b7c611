/*
 * Builds the game configuration from its JSON text, or from built-in defaults when that fails,
 * then lays local secrets and remote values over it. InitializeAsync does this in order and waits
 * a limited time for the first fetch; later fetches start when the menu begins to load. Both paths
 * end in MapRemoteCfgPropsToConfig, which tests values one at a time, so one bad value doesn't
 * stop the others. They share _gameConfig, which is written in place, and _configProvider, which
 * is either injected or created here.
 */
#include "services/ConfigService.h"

#include "platform/async/Scheduler.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/log/Log.h"
#include "platform/sdk/LocalSettings.h"
#include "services/BuildInfo.h"
#include "services/FirebaseRemoteConfigProvider.h"
#include "services/ModulesHistory.h"
#include "utilities/Exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace Korvane::Orlath
{
    using namespace Configs;
    using Platform::Task;

    namespace
    {
        // Formats a number for the warnings. A stream prints 2.5 as "2.5", where std::to_string
        // would give "2.500000"; a bool comes out as 1 or 0.
        template <class T>
        std::string Text(T value)
        {
            if constexpr (std::is_floating_point_v<T>)
            {
                std::ostringstream out;
                out << value;
                return out.str();
            }
            else
            {
                return std::to_string(value);
            }
        }

        void Refused(const std::string& key, const std::string& value, const std::string& why, const std::string& kept)
        {
            Platform::Log::Warning("The remote value " + value + " of " + key + " is refused (" + why +
                                   "); the current value " + kept + " is kept.");
        }

        // Reads key as an integer of T's width, within the property's range.
        template <class T, class C>
        std::optional<T> RemoteInteger(IRemoteConfigProvider& provider, const char* key, T current,
                                       const char* property)
        {
            const std::int32_t read = provider.GetInt(key, current);
            // Tested before the cast below, which would wrap: for a 16-bit T, 40000 would become
            // -25536.
            if (!std::in_range<T>(read))
            {
                Refused(key, Text(read), "it doesn't fit a " + std::to_string(sizeof(T) * 8) + "-bit integer",
                        Text(current));
                return std::nullopt;
            }
            // The range comes from the field description of C, looked up by property name. A
            // property with no description or no range is limited only by the width test above.
            if (const auto* field = FindField<C>(property); field && field->Range && !field->Range->Contains(read))
            {
                Refused(key, Text(read),
                        "outside " + Text(field->Range->MinValue) + " to " + Text(field->Range->MaxValue),
                        Text(current));
                return std::nullopt;
            }
            return static_cast<T>(read);
        }

        // Sets a value of the first level and keeps it only while the level stays playable.
        template <class T>
        void SetLevelValue(LevelConfig& level, const char* key, T value, T current, void (LevelConfig::*set)(T))
        {
            (level.*set)(value);
            // The level can only be judged with the new value in place, so the value is set first
            // and the old one put back if a problem turns up. The current argument must therefore
            // be read before the call.
            if (auto problem = level.FindProblem())
            {
                (level.*set)(current);
                Refused(key, Text(value), problem->Key + ": " + problem->Message, Text(current));
            }
        }

        // The timer half of FetchAtStart. It takes its own copy of answer because it runs on after
        // its caller has returned. If the fetch has already answered, the false set here changes
        // nothing.
        Platform::Detail::Detached GiveUpAfter(Platform::TaskCompletionSource<bool> answer, int milliseconds)
        {
            try
            {
                co_await Platform::Delay(milliseconds);
            }
            catch (...)
            {
            }
            // Reached even when the delay throws, so the waiting start-up still gets an answer.
            answer.TrySetResult(false);
        }

        template <class C>
        void FillMasked(C& section, const Platform::LocalSettings& settings)
        {
            for (const auto& field : C::Fields())
            {
                if (!field.Masked)
                    continue;
                // The setting has the same name as the property; without one, the property keeps
                // the value it has.
                const auto value = settings.Get(field.Name);
                if (!value)
                    continue;
                // The field's target is one of several member pointer types. A masked field that
                // isn't a text gives null here and is passed over.
                if (const auto* text = std::get_if<std::string C::*>(&field.Target))
                    section.*(*text) = *value;
            }
        }
    }

    // Reads five numbers with from_chars, which skips no blanks itself, hence the loops around it.
    // "1, 2 ,3,4,5" is accepted; "1,2,3,4" fails for want of a comma after the 4, and
    // "1,2,3,4,5,6" fails because text is left over. A number too large for 64 bits also gives
    // nothing.
    std::optional<AdjustSecret> ConfigService::ParseSecret(const std::string& text)
    {
        AdjustSecret secret;
        // The order here is the order of the numbers in the text.
        std::int64_t* parts[] = {&secret.SecretId, &secret.Info1, &secret.Info2, &secret.Info3, &secret.Info4};
        const char* at = text.data();
        const char* end = text.data() + text.size();
        for (std::size_t i = 0; i < 5; ++i)
        {
            while (at < end && *at == ' ')
                ++at;
            const auto result = std::from_chars(at, end, *parts[i]);
            if (result.ec != std::errc())
                return std::nullopt;
            at = result.ptr;
            while (at < end && *at == ' ')
                ++at;
            if (i < 4)
            {
                if (at == end || *at != ',')
                    return std::nullopt;
                ++at;
            }
        }
        if (at != end)
            return std::nullopt;
        return secret;
    }

    void ConfigService::Construct(Modules::ModulesHistory& history, IRemoteConfigProvider* provider)
    {
        // Both pointers are borrowed, and either may be null: without a history no menu fetch is
        // subscribed, and without a provider InitializeAsync creates one.
        _history = &history;
        _configProvider = provider;
    }

    GameConfig& ConfigService::Config() const
    {
        if (!_gameConfig)
            throw Korvane::Utilities::InvalidOperationException("The game configuration is not loaded");
        return *_gameConfig;
    }

    void ConfigService::OnInitialize()
    {
        if (_history != nullptr)
            _onMenuBeginsLoad = _history->OnMenuBeginsLoad().Subscribe([this] { LoadPropsFromRemoteCfg(); });
    }

    void ConfigService::FillSecrets(GameConfig& config, const Platform::LocalSettings& settings)
    {
        FillMasked(config.Marketing(), settings);
        FillMasked(config.Analytics(), settings);
        auto& marketing = config.Marketing();
        // The secrets are structures rather than texts, so they are parsed here instead of in
        // FillMasked. A malformed one is logged by name only, without its content, and the old
        // value stays.
        for (auto [name, secret] : {std::pair{"AdjustSecretGPS", &marketing.AdjustSecretGPS},
                                    std::pair{"AdjustSecretIOS", &marketing.AdjustSecretIOS}})
        {
            const auto value = settings.Get(name);
            if (!value)
                continue;
            if (auto parsed = ParseSecret(*value))
                *secret = *parsed;
            else
                Platform::Log::Error(std::string("The setting ") + name +
                                     " is not five integers separated by commas; it is not used");
        }
    }

    Task<> ConfigService::InitializeAsync()
    {
        try
        {
            _gameConfig = GameConfig::FromJson(_config);
        }
        catch (const std::exception& error)
        {
            // The game still starts and plays, on the values built in.
            Platform::Log::Error(std::string("The game configuration can't be used (") + error.what() +
                                 "); the built-in defaults are used");
            _gameConfig = GameConfig::Defaults();
        }
        // Runs on either configuration, parsed or default, and before the provider is initialized,
        // because the provider is handed the configuration.
        FillSecrets(*_gameConfig, Platform::LocalSettings::Current());
        if (_configProvider == nullptr)
        {
            // _ownProvider holds the ownership; the rest of the class goes through
            // _configProvider, whichever provider it points to.
            _ownProvider = std::make_unique<FirebaseRemoteConfigProvider>();
            _configProvider = _ownProvider.get();
        }
        const auto& remote = _gameConfig->Remote();
        const bool development = Selvin::Core::BuildInfo::Type() != Selvin::Core::BuildType::Release;
        const std::int16_t interval = development ? remote.FetchIntervalMinutesDev : remote.FetchIntervalMinutesProd;
        // At least 1 ms. Without the lower bound, a configured -1 would turn into
        // 18446744073709551615 in the unsigned cast below.
        const int timeout = std::max<int>(1, remote.FetchTimeoutMilliseconds);
        co_await WhileAlive(_configProvider->Initialize(interval, static_cast<std::uint64_t>(timeout), *_gameConfig));

        // Awaited outside the condition: g++ 12 resumes a co_await inside an if-condition into
        // a broken frame.
        const bool fetched = co_await WhileAlive(FetchAtStart(timeout));
        if (fetched)
            MapRemoteCfgPropsToConfig();
        else
            Platform::Log::Warning(
                "Cant load data from remote config during initialization. Default values will be used for now.");
    }

    // Whichever comes first, the fetch callback or the timer, decides the result. An answer that
    // arrives after the timer is ignored, so its values aren't mapped by this call.
    Task<bool> ConfigService::FetchAtStart(int timeoutMilliseconds)
    {
        // The provider's own timeout ends a fetch, but start-up never waits longer than it
        // whatever the provider does.
        Platform::TaskCompletionSource<bool> answer;
        // The callback captures only answer and not this, so a late call doesn't touch the
        // service.
        _configProvider->FetchConfig([answer](bool fetched) { answer.TrySetResult(fetched); });
        // A provider may call back before FetchConfig returns; no timer is needed then.
        if (!answer.IsCompleted())
            GiveUpAfter(answer, timeoutMilliseconds);
        return answer.GetTask();
    }

    // Runs at each menu load. It does nothing until InitializeAsync has set both the provider and
    // the configuration, and a failed fetch leaves the configuration as it is.
    void ConfigService::LoadPropsFromRemoteCfg()
    {
        if (_configProvider == nullptr || !_gameConfig)
            return;
        _configProvider->FetchConfig(Scope().Bind([this](bool fetched) {
            if (fetched)
                MapRemoteCfgPropsToConfig();
            else
                Platform::Log::Warning("Cant load data from remote config. Default values will be used.");
        }));
    }

    void ConfigService::MapRemoteCfgPropsToConfig()
    {
        // FirstLevel needs a level to exist. With none, the marketing and profile values below are
        // left alone too.
        if (_configProvider == nullptr || !_gameConfig || _gameConfig->Levels().empty())
            return;
        IRemoteConfigProvider& provider = *_configProvider;
        LevelConfig& level = _gameConfig->FirstLevel();
        MarketingConfig& marketing = _gameConfig->Marketing();
        ProfileConfig& profile = _gameConfig->Profile();

        auto levelShort = [&](const char* key, const char* property, std::int16_t current,
                              void (LevelConfig::*set)(std::int16_t)) {
            if (auto value = RemoteInteger<std::int16_t, LevelConfig>(provider, key, current, property))
                SetLevelValue(level, key, *value, current, set);
        };
        auto levelBool = [&](const char* key, bool current, void (LevelConfig::*set)(bool)) {
            SetLevelValue(level, key, provider.GetBool(key, current), current, set);
        };
        // The unnamed pointer is never read; its type alone tells the template which class's field
        // descriptions to search.
        auto integer = [&]<class T, class C>(const char* key, const char* property, T& target, C*) {
            if (auto value = RemoteInteger<T, C>(provider, key, target, property))
                target = *value;
        };

        // Each level value is judged together with those already applied above it, so the order
        // matters: new rows are tested against the old columns, and new columns against whichever
        // rows were kept.
        levelShort(MinTilesGroupKey, "MinCellsInGroup", level.MinCellsInGroup(), &LevelConfig::SetMinCellsInGroup);
        levelShort(RowsCountKey, "Rows", level.Rows(), &LevelConfig::SetRows);
        levelShort(ColumnsCountKey, "Columns", level.Columns(), &LevelConfig::SetColumns);
        levelBool(MovableFrozenCellKey, level.MovableFrozenCell(), &LevelConfig::SetMovableFrozenCell);
        levelBool(NeighborUnfreezeKey, level.NeighborUnfreeze(), &LevelConfig::SetNeighborUnfreeze);
        levelShort(PotDifferenceKey, "PotDifference", level.PotDifference(), &LevelConfig::SetPotDifference);
        levelShort(PotRangeKey, "PotRange", level.PotRange(), &LevelConfig::SetPotRange);

        const float revive = provider.GetFloat(ReviveButtonSecondsKey, marketing.ReviveBtnFadeTime);
        // NaN or infinity is dropped without a warning, and the old time stays.
        if (std::isfinite(revive))
            marketing.ReviveBtnFadeTime = revive;

        ProfileConfig* profileTag = nullptr;
        // One remote count feeds four properties. Each is tested against its own range, so the
        // same number can be taken by one and refused by another.
        integer(DefaultBoostersCountKey, "DefaultBombsCount", profile.DefaultBombsCount, profileTag);
        integer(DefaultBoostersCountKey, "DefaultSwitchesCount", profile.DefaultSwitchesCount, profileTag);
        integer(DefaultBoostersCountKey, "DefaultShufflesCount", profile.DefaultShufflesCount, profileTag);
        integer(DefaultBoostersCountKey, "DefaultUndoCount", profile.DefaultUndoCount, profileTag);

        MarketingConfig* marketingTag = nullptr;
        integer(BoostersForRewardKey, "CountGivenForAd", marketing.CountGivenForAd, marketingTag);
        integer(QteBoostersForRewardKey, "QteBoosterCount", marketing.QteBoosterCount, marketingTag);
        integer(QteTimeoutKey, "QteTimeout", marketing.QteTimeout, marketingTag);
        integer(QteShowSecondsKey, "QteShowTimeSeconds", marketing.QteShowTimeSeconds, marketingTag);
    }

    void ConfigService::Bind(Platform::DiContainer& container)
    {
        // Needs the configuration to exist, so this must run after InitializeAsync has set it.
        // Remote values fetched later are written into these same objects.
        GameConfig& config = *_gameConfig;
        container.Bind(config);
        container.Bind(config.Analytics());
        container.Bind(config.Audio());
        container.Bind(config.Marketing());
        container.Bind(config.Profile());
        container.Bind(config.Puzzle());
        container.Bind(config.Tutorial());
        container.Bind(config.SpecificPlatform());
    }

    void ConfigService::Terminate()
    {
        // Disposed before the base class ends, so that a menu load no longer reaches
        // LoadPropsFromRemoteCfg.
        _onMenuBeginsLoad.Dispose();
        Service::Terminate();
    }
}
