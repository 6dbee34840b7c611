#pragma once

#include "platform/sdk/IReachability.h"

namespace Platform
{
    // Reachability on the desktop: the local network counts as reached while some network
    // interface other than loopback is up and running with an address.
    class InterfaceReachability : public IReachability
    {
    public:
        NetworkReachability InternetReachability() const override;
    };
}
