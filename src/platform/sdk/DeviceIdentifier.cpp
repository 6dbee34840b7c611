/*
 * Returns the stored identifier if it has the expected form, otherwise draws 32 random hex digits
 * and stores them for later calls.
 */
#include "platform/sdk/DeviceIdentifier.h"

#include "platform/storage/PreferenceStore.h"

#include <random>

namespace Platform
{
    namespace
    {
        bool LooksValid(const std::string& id)
        {
            // Upper-case digits fail as well, so such a value is replaced.
            return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
        }
    }

    std::string DeviceIdentifier::Get(PreferenceStore& prefs)
    {
        std::string id = prefs.GetString(KeyName);
        if (LooksValid(id))
        {
            return id;
        }
        static constexpr char Hex[] = "0123456789abcdef";
        std::random_device device;
        // Both bounds are included, matching Hex's indexes 0 to 15.
        std::uniform_int_distribution<int> digit(0, 15);
        id.assign(32, '0');
        for (char& c : id)
        {
            c = Hex[digit(device)];
        }
        prefs.SetString(KeyName, id);
        return id;
    }
}
