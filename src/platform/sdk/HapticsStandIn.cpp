#include "platform/sdk/HapticsStandIn.h"

#include "platform/log/Log.h"

#include <string>

namespace Platform
{
    void HapticsStandIn::PlayPreset(int preset)
    {
        // The package's global switch silences every pattern, as on a device.
        if (!_active || !_supported)
        {
            return;
        }
        _played.push_back(preset);
        Log::Debug(Log::Tagged({"Haptics"}, "preset " + std::to_string(preset)));
    }
}
