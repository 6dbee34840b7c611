/*
 * Holds a volume per sound type and reads them from JSON. The constructor fills in the defaults,
 * and the reader in Fields() then overwrites only the types that the JSON object mentions.
 */
#include "services/AudioConfig.h"

#include "services/JsonRead.h"

#include <charconv>

namespace Korvane::Orlath::Configs
{
    using Audio::SoundType;

    AudioConfig::AudioConfig()
    {
        for (const auto& member : Korvane::Utilities::EnumTraits<SoundType>::Members)
            SoundVolumes[member.Value] = 1.0f;
    }

    namespace
    {
        // A key names the sound type by member name or by number.
        SoundType ReadSoundKey(const std::string& key, ConfigReader& reader)
        {
            // The name is tried first, and the number only if no member matches.
            if (auto member = Korvane::Utilities::JsonRead::ParseEnumName<SoundType>(key))
                return *member;
            std::int32_t number = 0;
            const auto result = std::from_chars(key.data(), key.data() + key.size(), number);
            // The whole key has to be a number: "3" is accepted, but "3a" stops at the "a" and
            // fails.
            if (result.ec == std::errc() && result.ptr == key.data() + key.size())
                return static_cast<SoundType>(number);
            reader.Fail("no sound type is named " + ConfigReader::Describe(key));
        }
    }

    const std::vector<ConfigField<AudioConfig>>& AudioConfig::Fields()
    {
        using C = AudioConfig;
        static const std::vector<ConfigField<C>> fields = {
            {"SoundVolumes",
             [](C& c, const nlohmann::json& v, ConfigReader& r) {
                 if (!v.is_object())
                     r.Fail("expected an object of sound types, found " + std::string(v.type_name()));
                 for (const auto& [key, volume] : v.items())
                 {
                     // Opened before the key is parsed, so a bad key and a bad volume both fail
                     // inside the scope of that key.
                     ConfigReader::Scope scope(r, key);
                     const SoundType type = ReadSoundKey(key, r);
                     c.SoundVolumes[type] = r.Float(volume);
                 }
             }},
        };
        return fields;
    }
}
