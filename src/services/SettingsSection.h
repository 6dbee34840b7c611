#pragma once

#include "services/ProfileSection.h"
#include "services/QuorvexStatus.h"

namespace Korvane::Orlath::Profile::Sections
{
    class SettingsSection final : public ProfileSection
    {
    public:
        static constexpr const char* Name = "SettingsSection";

        bool IsSoundEnabled = true;
        bool IsMusicEnabled = true;
        bool IsVibrationEnabled = true;
        // The campaign SDK's environment.
        ::Quorvex::Environment Environment = ::Quorvex::Environment::Staging;

        // The build's environment picks the campaign environment.
        void LoadFromConfig(const Configs::ProfileConfig& config) override;
        // A production release build always uses the production campaign environment.
        void SectionLoaded(const Configs::ProfileConfig& config) override;

        SectionJson Write() const override;
        void Read(SectionReader& reader) override;
    };
}
