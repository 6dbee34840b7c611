#pragma once

#include <string>

namespace Platform
{
    class PreferenceStore;

    // The device's unique identifier. On the desktop it is a random identifier made on the
    // first request and kept in the preferences under KeyName, never a machine's own id.
    class DeviceIdentifier
    {
    public:
        static constexpr const char* KeyName = "DeviceUniqueIdentifier";

        static std::string Get(PreferenceStore& prefs);
    };
}
