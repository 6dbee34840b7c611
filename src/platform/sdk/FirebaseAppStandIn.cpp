/*
 * Simulates the SDK's start-up with one shared instance that answers the dependency check from a
 * preset status and remembers what it was told. The check completes at once, without repairing
 * anything. The mutex covers the list of reported failures alone; the other fields are read and
 * written without it.
 */
#include "platform/sdk/FirebaseAppStandIn.h"

namespace Platform
{
    FirebaseAppStandIn& FirebaseAppStandIn::DefaultInstance()
    {
        static FirebaseAppStandIn instance;
        return instance;
    }

    Task<FirebaseAppStandIn::DependencyStatus> FirebaseAppStandIn::CheckAndFixDependenciesAsync()
    {
        // Counted on each call, so a caller that repeats the check shows up in DependencyChecks.
        ++_checks;
        return FromResult(_status);
    }

    void FirebaseAppStandIn::SetAnalyticsCollectionEnabled(bool enabled)
    {
        _analytics = enabled;
    }

    void FirebaseAppStandIn::SetCrashlyticsUserId(const std::string& userId)
    {
        _userId = userId;
    }

    void FirebaseAppStandIn::LogException(const std::string& message)
    {
        std::lock_guard lock(_mutex);
        _exceptions.push_back(message);
    }

    std::vector<std::string> FirebaseAppStandIn::ReportedExceptions() const
    {
        // Returns a copy made under the lock, so the caller can go through it while other threads
        // report more.
        std::lock_guard lock(_mutex);
        return _exceptions;
    }

    void FirebaseAppStandIn::Reset()
    {
        _status = DependencyStatus::Available;
        _checks = 0;
        _analytics = false;
        _userId.clear();
        // From here the lock guards the list against a LogException on another thread; the fields
        // above are not covered by it.
        std::lock_guard lock(_mutex);
        _exceptions.clear();
    }

    const char* ToString(FirebaseAppStandIn::DependencyStatus status)
    {
        using S = FirebaseAppStandIn::DependencyStatus;
        switch (status)
        {
        case S::Available:
            return "Available";
        case S::UnavailableDisabled:
            return "UnavailableDisabled";
        case S::UnavailableInvalid:
            return "UnavailableInvalid";
        case S::UnavailableMissing:
            return "UnavailableMissing";
        case S::UnavailablePermission:
            return "UnavailablePermission";
        case S::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case S::UnavailableUpdating:
            return "UnavailableUpdating";
        case S::UnavailableOther:
            return "UnavailableOther";
        }
        // Reached for a value outside the enumeration, such as a cast integer; the switch has no
        // default.
        return "Unknown";
    }
}
