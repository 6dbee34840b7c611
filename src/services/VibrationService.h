#pragma once

#include "platform/sdk/IHaptics.h"
#include "services/HapticTypes.h"
#include "services/Service.h"

#include <memory>

namespace Korvane::Orlath
{
    class ProfileService;

    // Plays haptic patterns while the player's haptics switch is on.
    class VibrationService : public Korvane::Utilities::Services::Service
    {
    public:
        VibrationService();
        ~VibrationService() override;

        void InjectDependencies(Platform::DiContainer& container);
        // The haptics package; without one bound, the desktop's stand-in.
        void Construct(ProfileService& profile, Platform::IHaptics* haptics);

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        bool IsEnabled() const { return _isHapticsActive; }
        // Also sets the package's switch and stores the value in the profile.
        void SetIsEnabled(bool enabled);
        bool IsHapticsSupported() const;

        // Plays the pattern's preset when enabled; None passes the package's no-pattern value.
        void PerformHaptic(HapticTypes type);

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        Platform::IHaptics& Haptics();

        bool _isHapticsActive = false;
        ProfileService* _profile = nullptr;
        Platform::IHaptics* _haptics = nullptr;
        std::unique_ptr<Platform::IHaptics> _defaultHaptics;
    };
}
