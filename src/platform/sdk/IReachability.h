#pragma once

#include <cstdint>

namespace Platform
{
    // How the device reaches the internet, as the engine reports it.
    enum class NetworkReachability : std::int32_t
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaLocalAreaNetwork = 2,
    };

    class IReachability
    {
    public:
        virtual ~IReachability() = default;
        virtual NetworkReachability InternetReachability() const = 0;
    };
}
