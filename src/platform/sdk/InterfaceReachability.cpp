/*
 * Asks the system for its network interfaces on every query and stops at the first that counts as
 * a connection.
 */
#include "platform/sdk/InterfaceReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Platform
{
    NetworkReachability InterfaceReachability::InternetReachability() const
    {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
        {
            return NetworkReachability::NotReachable;
        }
        bool reached = false;
        for (const ifaddrs* entry = list; entry != nullptr && !reached; entry = entry->ifa_next)
        {
            // An interface can be listed without an address, so the pointer is tested before the
            // family is read.
            if (entry->ifa_addr == nullptr)
            {
                continue;
            }
            const int family = entry->ifa_addr->sa_family;
            const unsigned flags = entry->ifa_flags;
            reached = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                      !(flags & IFF_LOOPBACK);
        }
        // The caller owns the list; the loop has no early return, so it is freed on both outcomes.
        freeifaddrs(list);
        return reached ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    }
}
