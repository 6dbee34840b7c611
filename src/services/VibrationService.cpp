/*
 * Keeps one on/off switch in step in three places: this object, the haptics package and the
 * player's profile. SetIsEnabled writes all three, while PerformHaptic reads only the flag held
 * here. Construct has to run first, since loading and switching both go through the profile
 * pointer.
 */
#include "services/VibrationService.h"

#include "platform/sdk/HapticsStandIn.h"
#include "services/ProfileService.h"

namespace Korvane::Orlath
{
    VibrationService::VibrationService() = default;
    VibrationService::~VibrationService() = default;

    void VibrationService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &VibrationService::Construct);
    }

    void VibrationService::Construct(ProfileService& profile, Platform::IHaptics* haptics)
    {
        _profile = &profile;
        _haptics = haptics;
    }

    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> VibrationService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<ProfileService>();
    }

    Platform::IHaptics& VibrationService::Haptics()
    {
        if (!_haptics)
        {
            _defaultHaptics = std::make_unique<Platform::HapticsStandIn>();
            _haptics = _defaultHaptics.get();
        }
        return *_haptics;
    }

    void VibrationService::SetIsEnabled(bool enabled)
    {
        _isHapticsActive = enabled;
        Haptics().SetHapticsActive(enabled);
        _profile->Current().UpdateVibrationState(enabled);
    }

    bool VibrationService::IsHapticsSupported() const
    {
        return const_cast<VibrationService*>(this)->Haptics().IsSupported();
    }

    void VibrationService::PerformHaptic(HapticTypes type)
    {
        if (_isHapticsActive)
        {
            Haptics().PlayPreset(HapticTypeExtensions::ToNativeType(type));
        }
    }

    Platform::Task<> VibrationService::InitializeAsync()
    {
        SetIsEnabled(_profile->Current().IsVibrationEnabled());
        if (!IsHapticsSupported())
        {
            // On a device without haptics a stored true ends up as false, in the profile as well,
            // because this call writes it back.
            SetIsEnabled(false);
        }
        return Platform::CompletedTask();
    }
}
