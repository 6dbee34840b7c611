#pragma once

#include "platform/sdk/AnalyticsRecorder.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{
    // The social SDK on the desktop. Init answers through its callback, at once by default;
    // a test may hold the answer back (SetDeferInit) and give it later with CompleteInit,
    // and may make the initialisation fail (SetInitSucceeds(false)).
    class FacebookSdkStandIn
    {
    public:
        explicit FacebookSdkStandIn(std::filesystem::path file = {}) : _recorder(std::move(file)) {}

        bool IsInitialized() const { return _initialized; }
        void Init(std::function<void()> onInitComplete);
        void ActivateApp() { ++_activations; }
        int Activations() const { return _activations; }

        void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                         const std::vector<std::pair<std::string, std::string>>& parameters);

        void SetInitSucceeds(bool succeeds) { _initSucceeds = succeeds; }
        void SetDeferInit(bool defer) { _deferInit = defer; }
        // Answers the initialisations held back; false when none waited.
        bool CompleteInit();

        const AnalyticsRecorder& Recorder() const { return _recorder; }
        const std::vector<std::optional<float>>& ValuesToSum() const { return _valuesToSum; }

    private:
        AnalyticsRecorder _recorder;
        std::vector<std::optional<float>> _valuesToSum;
        std::vector<std::function<void()>> _pending;
        bool _initialized = false;
        bool _initSucceeds = true;
        bool _deferInit = false;
        int _activations = 0;
    };
}
