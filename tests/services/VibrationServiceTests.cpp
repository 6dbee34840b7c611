#include "DeviceServicesSupport.h"
#include "platform/sdk/HapticsStandIn.h"
#include "services/AppService.h"
#include "services/ConfigService.h"
#include "services/ProfileService.h"
#include "services/VibrationService.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvane::Orlath;
using namespace DeviceTest;

namespace
{
    struct VibrationRoot : Root
    {
        // The members below are initialised first, so the services exist when this body runs. The
        // order inside matters: the profile is loaded before its switch is written, and the switch
        // is written before the vibration service loads and reads it.
        explicit VibrationRoot(bool stored, bool supported) : haptics(supported)
        {
            Bind<Platform::IHaptics>(haptics);
            Load(profile);
            profile.Current().UpdateVibrationState(stored);
            Load(vibration);
        }

        Platform::HapticsStandIn haptics;
        ConfigService& config = AddConfig();
        AppService& app = Add<AppService>();
        ProfileService& profile = Add<ProfileService>();
        VibrationService& vibration = Add<VibrationService>();
    };
}

TEST(VibrationService, StartsFromTheStoredSwitchAndStoresOffOnADeviceWithoutHaptics)
{
    struct Case
    {
        bool Stored;
        bool Supported;
        bool Enabled;
    };
    // In the third case a switch stored on meets a device without haptics: the service ends
    // disabled and the stored switch is turned off too.
    for (const Case c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}, Case{false, false, false}})
    {
        SCOPED_TRACE(std::string("stored ") + (c.Stored ? "on" : "off") + (c.Supported ? "" : ", no haptics"));
        VibrationRoot root(c.Stored, c.Supported);
        EXPECT_EQ(root.vibration.IsEnabled(), c.Enabled);
        EXPECT_EQ(root.vibration.IsHapticsSupported(), c.Supported);
        EXPECT_EQ(root.haptics.HapticsActive(), c.Enabled);
        EXPECT_EQ(root.profile.Current().IsVibrationEnabled(), c.Enabled);
    }
}

TEST(VibrationService, PlaysPresetsOnlyWhileEnabled)
{
    VibrationRoot root(true, true);
    root.vibration.PerformHaptic(HapticTypes::LightImpact);
    root.vibration.PerformHaptic(HapticTypes::None);
    root.vibration.SetIsEnabled(false);
    root.vibration.PerformHaptic(HapticTypes::Failure);
    EXPECT_FALSE(root.profile.Current().IsVibrationEnabled());
    root.vibration.SetIsEnabled(true);
    root.vibration.PerformHaptic(HapticTypes::SoftImpact);
    // LightImpact is recorded as 4, None as -1 and SoftImpact as 8; Failure, asked for while
    // disabled, leaves no entry.
    EXPECT_EQ(root.haptics.Played(), (std::vector<int>{4, -1, 8}));
    EXPECT_THROW(root.vibration.PerformHaptic(static_cast<HapticTypes>(12)),
                 Korvane::Utilities::ArgumentOutOfRangeException);
}
