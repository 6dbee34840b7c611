#pragma once

#include "platform/async/Task.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Korvane::Orlath::Configs
{
    class GameConfig;

    // The remote-configuration service as ConfigService reaches it.
    class IRemoteConfigProvider
    {
    public:
        virtual ~IRemoteConfigProvider() = default;

        // Sets the fetch timing and registers the in-app default of every remote key from config.
        virtual Platform::Task<> Initialize(std::int16_t minFetchIntervalMinutes,
                                            std::uint64_t fetchTimeoutMilliseconds, const GameConfig& config) = 0;
        // Returns at once; the callback answers on the main thread whether values were fetched.
        virtual void FetchConfig(std::function<void(bool)> callback) = 0;
        // The key's value, or defaultValue (with a warning) when it has none or does not convert.
        virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) = 0;
        virtual float GetFloat(const std::string& key, float defaultValue) = 0;
        virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
        virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    };
}
