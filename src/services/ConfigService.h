#pragma once

#include "platform/reactive/Subscription.h"
#include "services/GameConfig.h"
#include "services/IRemoteConfigProvider.h"
#include "services/ModulesHistory.h"
#include "services/Service.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform
{
    class LocalSettings;
}

namespace Korvane::Orlath
{
    // Builds the game configuration at start-up from the configuration text given to it, fetches
    // the remote values at start and at every menu entry, and binds the configuration's
    // sections. Keys and secrets come from the machine's settings (see FillSecrets).
    class ConfigService final : public Korvane::Utilities::Services::Service
    {
    public:
        static constexpr const char* MinTilesGroupKey = "min_tiles_group";
        static constexpr const char* RowsCountKey = "rows_count";
        static constexpr const char* ColumnsCountKey = "columns_count";
        static constexpr const char* MovableFrozenCellKey = "movable_frozen_cell";
        static constexpr const char* NeighborUnfreezeKey = "neighbor_unfreeze";
        static constexpr const char* PotDifferenceKey = "pot_difference";
        static constexpr const char* PotRangeKey = "pot_range";
        static constexpr const char* ReviveButtonSecondsKey = "revive_button_seconds";
        static constexpr const char* DefaultBoostersCountKey = "default_boosters_count";
        static constexpr const char* BoostersForRewardKey = "boosters_for_reward";
        static constexpr const char* QteBoostersForRewardKey = "qte_boosters_for_reward";
        static constexpr const char* QteTimeoutKey = "qte_timeout";
        static constexpr const char* QteShowSecondsKey = "qte_show_seconds";

        // The remote provider, when one is bound, replaces the app-platform SDK's.
        void Construct(Modules::ModulesHistory& history, Configs::IRemoteConfigProvider* provider);
        void InjectDependencies(Platform::DiContainer& container)
        {
            container.Call(*this, &Service::Construct);
            container.Call(*this, &ConfigService::Construct);
        }

        // The game-configuration text, set on the scene object.
        void SetConfigText(std::string text) { _config = std::move(text); }

        // The live configuration; InvalidOperationException before the service has built it.
        Configs::GameConfig& Config() const;
        bool HasConfig() const { return _gameConfig != nullptr; }

        // Writes the remote values into the configuration. A value that does not fit its
        // property, lies outside the property's range, or makes the first level unplayable is
        // refused with a warning, and the property keeps its value.
        void MapRemoteCfgPropsToConfig();

        // Keys and secrets named by the configuration's masked properties, from the settings:
        // a key's text as it is, a secret as its five parts "SecretId,Info1,Info2,Info3,Info4".
        static void FillSecrets(Configs::GameConfig& config, const Platform::LocalSettings& settings);
        // Five integers separated by commas (spaces around them allowed); nothing otherwise.
        static std::optional<AdjustSecret> ParseSecret(const std::string& text);

    protected:
        void OnInitialize() override;
        Platform::Task<> InitializeAsync() override;
        void Bind(Platform::DiContainer& container) override;
        void Terminate() override;

    private:
        void LoadPropsFromRemoteCfg();
        Platform::Task<bool> FetchAtStart(int timeoutMilliseconds);

        std::string _config;
        Modules::ModulesHistory* _history = nullptr;
        Configs::IRemoteConfigProvider* _configProvider = nullptr;
        std::unique_ptr<Configs::IRemoteConfigProvider> _ownProvider;
        std::unique_ptr<Configs::GameConfig> _gameConfig;
        Platform::Subscription _onMenuBeginsLoad;
    };
}
