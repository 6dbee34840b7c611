#include "services/HapticTypes.h"

#include "platform/sdk/IHaptics.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::HapticTypeExtensions
{
    int ToNativeType(HapticTypes type)
    {
        const auto value = static_cast<std::int32_t>(type);
        if (type == HapticTypes::None)
        {
            return Platform::IHaptics::NoPattern;
        }
        if (value >= 0 && value < static_cast<std::int32_t>(HapticTypes::None))
        {
            return value;
        }
        throw Korvane::Utilities::ArgumentOutOfRangeException("type", value);
    }
}
