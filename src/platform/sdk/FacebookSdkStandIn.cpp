/*
 * Queues each initialisation callback and answers the whole queue in CompleteInit, which Init
 * calls itself unless answers are deferred.
 */
#include "platform/sdk/FacebookSdkStandIn.h"

namespace Platform
{
    void FacebookSdkStandIn::Init(std::function<void()> onInitComplete)
    {
        _pending.push_back(std::move(onInitComplete));
        if (!_deferInit)
        {
            CompleteInit();
        }
    }

    bool FacebookSdkStandIn::CompleteInit()
    {
        if (_pending.empty())
        {
            return false;
        }
        // Taking the list first lets a callback call Init again without disturbing the loop.
        auto pending = std::move(_pending);
        _pending.clear();
        // Set before the callbacks run, so they can read the outcome through IsInitialized.
        _initialized = _initSucceeds;
        for (auto& callback : pending)
        {
            if (callback)
            {
                callback();
            }
        }
        return true;
    }

    void FacebookSdkStandIn::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                         const std::vector<std::pair<std::string, std::string>>& parameters)
    {
        _valuesToSum.push_back(valueToSum);
        _recorder.Record({name, parameters});
    }
}
