/*
 * Saves and restores the sound, music and vibration switches and the campaign environment. That
 * environment is first derived from the build's, and SectionLoaded overrides it for production
 * release builds.
 */
#include "services/SettingsSection.h"

#include "services/BuildInfo.h"

namespace Korvane::Orlath::Profile::Sections
{
    using Selvin::Core::BuildInfo;

    void SettingsSection::LoadFromConfig(const Configs::ProfileConfig&)
    {
        // There is no default case, so any other build environment leaves the field unchanged.
        switch (BuildInfo::Environment())
        {
        case Selvin::Core::Environment::Staging:
            Environment = Quorvex::Environment::Staging;
            break;
        case Selvin::Core::Environment::Production:
            Environment = Quorvex::Environment::Production;
            break;
        }
    }

    void SettingsSection::SectionLoaded(const Configs::ProfileConfig&)
    {
        // Replaces whatever was set before, such as Staging read from a profile; other builds keep
        // their value.
        if (BuildInfo::Environment() == Selvin::Core::Environment::Production &&
            BuildInfo::Type() == Selvin::Core::BuildType::Release)
            Environment = Quorvex::Environment::Production;
    }

    SectionJson SettingsSection::Write() const
    {
        SectionJson object = SectionJson::object();
        object["IsSoundEnabled"] = IsSoundEnabled;
        object["IsMusicEnabled"] = IsMusicEnabled;
        object["IsVibrationEnabled"] = IsVibrationEnabled;
        // Stored as a number, Staging as 1, so renumbering the enum would change what existing
        // profiles mean.
        object["Environment"] = static_cast<std::int32_t>(Environment);
        return object;
    }

    void SettingsSection::Read(SectionReader& reader)
    {
        // The keys must match those in Write, or saved values are not found again.
        reader.Bool("IsSoundEnabled", IsSoundEnabled);
        reader.Bool("IsMusicEnabled", IsMusicEnabled);
        reader.Bool("IsVibrationEnabled", IsVibrationEnabled);
        reader.Enum("Environment", Environment);
    }
}
