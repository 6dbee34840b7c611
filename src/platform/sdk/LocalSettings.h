#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform
{
    // Settings of this machine that are no part of the game: keys and secrets of the SDKs, and
    // what the SDK stand-ins read. A setting "AdSdkKey" comes from the environment variable
    // NUMBERS_AD_SDK_KEY, else from the key "AdSdkKey" of a local JSON file of texts (the
    // path in NUMBERS_SETTINGS_FILE, else "settings.json" in the data folder). Values are never
    // written to the log.
    class LocalSettings
    {
    public:
        LocalSettings() = default;
        // Fixed values, for tests; the environment is not read.
        explicit LocalSettings(std::map<std::string, std::string, std::less<>> values);

        // The environment, then the file; a file that is missing or not a JSON object of
        // texts gives no values (an unreadable one is reported, without its content).
        static LocalSettings Load(const std::filesystem::path& dataFolder);
        // The texts of a settings file's object; a value of another kind is logged (by its key
        // only) and left out. source names the file in the log.
        static std::map<std::string, std::string, std::less<>> Parse(std::string_view text, const std::string& source);
        static constexpr std::size_t ReadLimit = std::size_t{1} << 20;

        // The settings of the running process, loaded on first use from the running engine's
        // data folder; Use() replaces them (tests, tools).
        static const LocalSettings& Current();
        static void Use(LocalSettings settings);
        static void Reset();

        std::optional<std::string> Get(std::string_view name) const;

        // "AdSdkKey" -> "NUMBERS_AD_SDK_KEY".
        static std::string EnvironmentName(std::string_view name);

    private:
        std::map<std::string, std::string, std::less<>> _values;
        bool _readEnvironment = false;
    };
}
