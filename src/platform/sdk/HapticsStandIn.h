#pragma once

#include "platform/sdk/IHaptics.h"

#include <vector>

namespace Platform
{
    // Haptics on the desktop: nothing vibrates; each pattern played while the switch is on is
    // recorded and written to the log as one line.
    class HapticsStandIn : public IHaptics
    {
    public:
        explicit HapticsStandIn(bool supported = true) : _supported(supported) {}

        void SetHapticsActive(bool active) override { _active = active; }
        bool HapticsActive() const override { return _active; }
        bool IsSupported() const override { return _supported; }
        void PlayPreset(int preset) override;

        const std::vector<int>& Played() const { return _played; }

    private:
        bool _supported;
        bool _active = true;
        std::vector<int> _played;
    };
}
