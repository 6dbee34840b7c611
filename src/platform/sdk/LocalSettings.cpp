/*
 * Looks up named text settings, first in the process environment and then in a map filled from a
 * JSON file. Load chooses and reads the file, Parse keeps its string members, and Get asks both
 * sources on every call. One process-wide instance sits behind a mutex: Current fills it on first
 * use, Use replaces it, and Reset empties it so that the next Current loads again.
 */
#include "platform/sdk/LocalSettings.h"

#include "platform/storage/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <mutex>

namespace Platform
{
    namespace
    {
        struct Shared
        {
            std::mutex Mutex;
            std::optional<LocalSettings> Settings;
        };

        Shared& GetShared()
        {
            static Shared shared;
            return shared;
        }
    }

    LocalSettings::LocalSettings(std::map<std::string, std::string, std::less<>> values) : _values(std::move(values))
    {
    }

    std::string LocalSettings::EnvironmentName(std::string_view name)
    {
        std::string result = "NUMBERS_";
        for (std::size_t i = 0; i < name.size(); ++i)
        {
            const char c = name[i];
            const bool upper = c >= 'A' && c <= 'Z';
            // An underscore goes in only between a lowercase letter or digit and a capital, so a
            // run of capitals stays whole: "UserID" gives NUMBERS_USER_ID, but "SDKKey" gives
            // NUMBERS_SDKKEY.
            const bool lowerBefore =
                i > 0 && ((name[i - 1] >= 'a' && name[i - 1] <= 'z') || (name[i - 1] >= '0' && name[i - 1] <= '9'));
            if (upper && lowerBefore)
                result += '_';
            result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return result;
    }

    LocalSettings LocalSettings::Load(const std::filesystem::path& dataFolder)
    {
        LocalSettings settings;
        settings._readEnvironment = true;
        std::filesystem::path file;
        if (const char* path = std::getenv("NUMBERS_SETTINGS_FILE"); path && *path)
            file = path;
        else if (!dataFolder.empty())
            file = dataFolder / "settings.json";
        // With no file to read, the result still answers from the environment, because the flag
        // was set first.
        if (file.empty())
            return settings;
        const auto text = AtomicFile::Read(file, ReadLimit);
        if (!text)
            return settings;
        settings._values = Parse(*text, file.string());
        return settings;
    }

    std::map<std::string, std::string, std::less<>> LocalSettings::Parse(std::string_view text,
                                                                         const std::string& source)
    {
        std::map<std::string, std::string, std::less<>> values;
        // The false turns parse exceptions off; malformed text then gives a discarded value, which
        // the object check below rejects along with arrays and plain values.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_object())
        {
            Log::Error("The settings file " + source + " is not a JSON object; no setting is read from it");
            return values;
        }
        for (const auto& [key, value] : json.items())
            if (value.is_string())
                values[key] = value.get<std::string>();
            else
                // The value itself may be a secret: only the key is named.
                Log::Warning("The setting " + key + " in " + source + " is not a text; it is not used");
        return values;
    }

    const LocalSettings& LocalSettings::Current()
    {
        auto& shared = GetShared();
        std::lock_guard lock(shared.Mutex);
        if (!shared.Settings)
        {
            // Without an engine the folder is empty, so only NUMBERS_SETTINGS_FILE can name a
            // file. That result is kept even if an engine starts later, until Use or Reset.
            auto* engine = Engine::Current();
            shared.Settings = Load(engine ? engine->GetApplication().PersistentDataPath() : std::filesystem::path());
        }
        // The reference points into the shared optional and outlives the lock, so it must not be
        // kept across Use or Reset.
        return *shared.Settings;
    }

    void LocalSettings::Use(LocalSettings settings)
    {
        auto& shared = GetShared();
        std::lock_guard lock(shared.Mutex);
        shared.Settings = std::move(settings);
    }

    void LocalSettings::Reset()
    {
        auto& shared = GetShared();
        std::lock_guard lock(shared.Mutex);
        shared.Settings.reset();
    }

    std::optional<std::string> LocalSettings::Get(std::string_view name) const
    {
        // An empty variable counts as unset and falls through to the file, while an empty text in
        // the file is returned as it is.
        if (_readEnvironment)
            if (const char* value = std::getenv(EnvironmentName(name).c_str()); value && *value)
                return std::string(value);
        if (auto it = _values.find(name); it != _values.end())
            return it->second;
        return std::nullopt;
    }
}
