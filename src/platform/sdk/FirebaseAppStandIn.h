#pragma once

#include "platform/async/Task.h"

#include <mutex>
#include <string>
#include <vector>

namespace Platform
{
    // The app-platform SDK's start-up on the desktop: the dependency check, the analytics
    // collection switch and the crash reporter (its user id and the failures handed to it).
    class FirebaseAppStandIn
    {
    public:
        enum class DependencyStatus
        {
            Available,
            UnavailableDisabled,
            UnavailableInvalid,
            UnavailableMissing,
            UnavailablePermission,
            UnavailableUpdateRequired,
            UnavailableUpdating,
            UnavailableOther,
        };

        static FirebaseAppStandIn& DefaultInstance();

        // Checks and repairs what the SDK needs; answers the status set for the stand-in.
        Task<DependencyStatus> CheckAndFixDependenciesAsync();
        void SetAnalyticsCollectionEnabled(bool enabled);
        void SetCrashlyticsUserId(const std::string& userId);
        // Any thread.
        void LogException(const std::string& message);

        // Controls and records of the stand-in.
        void SetDependencyStatus(DependencyStatus status) { _status = status; }
        int DependencyChecks() const { return _checks; }
        bool AnalyticsCollectionEnabled() const { return _analytics; }
        const std::string& CrashlyticsUserId() const { return _userId; }
        std::vector<std::string> ReportedExceptions() const;
        void Reset();

    private:
        DependencyStatus _status = DependencyStatus::Available;
        int _checks = 0;
        bool _analytics = false;
        std::string _userId;
        mutable std::mutex _mutex;
        std::vector<std::string> _exceptions;
    };

    const char* ToString(FirebaseAppStandIn::DependencyStatus status);
}
