/*
 * Lists the remote configuration's timing fields, pairing each key with its member and a value
 * range.
 */
#include "services/RemoteConfig.h"

namespace Korvane::Orlath::Configs
{
    const std::vector<ConfigField<RemoteConfig>>& RemoteConfig::Fields()
    {
        using C = RemoteConfig;
        using Utils::ValueRangeAttribute;
        // Built on the first call and kept afterwards, so the returned reference stays valid.
        static const std::vector<ConfigField<C>> fields = {
            {"FetchIntervalMinutesDev", &C::FetchIntervalMinutesDev, ValueRangeAttribute(1, 50)},
            {"FetchIntervalMinutesProd", &C::FetchIntervalMinutesProd, ValueRangeAttribute(1, 200)},
            {"FetchTimeoutMilliseconds", &C::FetchTimeoutMilliseconds, ValueRangeAttribute(1000, 20000)},
        };
        return fields;
    }
}
