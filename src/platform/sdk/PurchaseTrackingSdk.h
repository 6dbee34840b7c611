#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace Platform
{
    // The purchase-tracking SDK's component on the desktop. It configures the SDK when it
    // starts (the frame after its object is activated); calls made before that are refused
    // with an error, as the SDK does. Records what the game hands it; the API keys are never
    // written to the log.
    class PurchaseTrackingSdk : public Component
    {
    public:
        // The SDK's object name.
        static constexpr const char* ObjectName = "Purchases";

        void SetRevenueCatAPIKeyGoogle(std::string key) { _keyGoogle = std::move(key); }
        void SetRevenueCatAPIKeyApple(std::string key) { _keyApple = std::move(key); }
        void SetAppUserID(std::string id) { _appUserId = std::move(id); }
        void SetObserverMode(bool observer) { _observerMode = observer; }
        void SetProductIdentifiers(std::vector<std::string> ids) { _productIds = std::move(ids); }

        void SetDebugLogsEnabled(bool enabled);
        // The attribution SDK's id of this device.
        void SetAdjustID(const std::string& id);
        void CollectDeviceIdentifiers();

        const std::string& RevenueCatAPIKeyGoogle() const { return _keyGoogle; }
        const std::string& RevenueCatAPIKeyApple() const { return _keyApple; }
        const std::string& AppUserID() const { return _appUserId; }
        bool ObserverMode() const { return _observerMode; }
        const std::vector<std::string>& ProductIdentifiers() const { return _productIds; }

        bool Configured() const { return _configured; }
        bool DebugLogsEnabled() const { return _debugLogs; }
        const std::vector<std::string>& AdjustIds() const { return _adjustIds; }
        int DeviceIdentifierCollections() const { return _collections; }

    protected:
        void Start() override;

    private:
        bool Refused(const char* call) const;

        std::string _keyGoogle;
        std::string _keyApple;
        std::string _appUserId;
        bool _observerMode = false;
        std::vector<std::string> _productIds;
        bool _configured = false;
        bool _debugLogs = false;
        std::vector<std::string> _adjustIds;
        int _collections = 0;
    };
}
