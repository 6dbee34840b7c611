/*
 * Declares the provider that puts the SDK behind the IRemoteConfigProvider interface. Initialize
 * should come before FetchConfig, since it sets the fetch interval.
 */
#pragma once

#include "platform/sdk/FirebaseRemoteConfigStandIn.h"
#include "services/IRemoteConfigProvider.h"

#include <cstdint>
#include <string>

namespace Korvane::Orlath::Configs
{
    // Remote configuration through the app-platform SDK.
    class FirebaseRemoteConfigProvider final : public IRemoteConfigProvider
    {
    public:
        using Sdk = Platform::FirebaseRemoteConfigStandIn;

        // The SDK is not owned. An instance passed in must outlive the provider and its running
        // fetches.
        explicit FirebaseRemoteConfigProvider(Sdk& sdk = Sdk::DefaultInstance()) : _sdk(sdk) {}

        Platform::Task<> Initialize(std::int16_t minFetchIntervalMinutes, std::uint64_t fetchTimeoutMilliseconds,
                                    const GameConfig& config) override;
        void FetchConfig(std::function<void(bool)> callback) override;
        std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) override;
        float GetFloat(const std::string& key, float defaultValue) override;
        std::string GetString(const std::string& key, const std::string& defaultValue) override;
        bool GetBool(const std::string& key, bool defaultValue) override;

    private:
        // Defined in the .cpp file, so it can be instantiated there and nowhere else.
        template <class T, class Convert>
        T Get(const std::string& key, T defaultValue, Convert convert);

        Sdk& _sdk;
        // Minutes as given to Initialize, kept unclamped; a negative value is raised to 0 where it
        // is used.
        std::int16_t _fetchIntervalMinutes = 0;
    };
}
