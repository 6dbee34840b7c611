#pragma once

namespace Platform
{
    // The haptics package: a global switch, whether the device can play patterns at all, and
    // the patterns by preset number (0 to 8; NoPattern plays nothing).
    class IHaptics
    {
    public:
        static constexpr int NoPattern = -1;

        virtual ~IHaptics() = default;

        virtual void SetHapticsActive(bool active) = 0;
        virtual bool HapticsActive() const = 0;
        virtual bool IsSupported() const = 0;
        virtual void PlayPreset(int preset) = 0;
    };
}
