/*
 * Records what the game passes in and puts three of the calls behind a started check. Start sets
 * _configured; until then Refused logs an error and the debug, Adjust id and device identifier
 * calls change nothing. The inline setters skip the check, so they work before Start.
 */
#include "platform/sdk/PurchaseTrackingSdk.h"

#include "platform/log/Log.h"

namespace Platform
{
    namespace
    {
        std::string Tagged(std::string_view message)
        {
            return Log::Tagged({"Purchase tracking SDK"}, message);
        }
    }

    void PurchaseTrackingSdk::Start()
    {
        _configured = true;
        Log::Debug(Tagged(std::string("configured") + (_observerMode ? " in observer mode" : "") + " with " +
                          std::to_string(_productIds.size()) + " products"));
    }

    bool PurchaseTrackingSdk::Refused(const char* call) const
    {
        if (_configured)
            return false;
        Log::Error(Tagged(std::string(call) + " was called before the SDK was configured; it is ignored"));
        return true;
    }

    void PurchaseTrackingSdk::SetDebugLogsEnabled(bool enabled)
    {
        if (!Refused("SetDebugLogsEnabled"))
            _debugLogs = enabled;
    }

    void PurchaseTrackingSdk::SetAdjustID(const std::string& id)
    {
        // Ids are appended in call order, and a repeated id is kept twice.
        if (!Refused("SetAdjustID"))
            _adjustIds.push_back(id);
    }

    void PurchaseTrackingSdk::CollectDeviceIdentifiers()
    {
        if (!Refused("CollectDeviceIdentifiers"))
            ++_collections;
    }
}
