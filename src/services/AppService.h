#pragma once

#include "platform/reactive/Event.h"
#include "services/ICampaignSdk.h"
#include "services/Service.h"

#include <optional>
#include <string>

namespace Korvane::Orlath
{
    // Starts the campaign SDK for the platform the game runs on, learns the player's id from it,
    // and reports the app's focus changes.
    class AppService : public Korvane::Utilities::Services::Service
    {
    public:
        AppService();

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(ICampaignSdk& campaignSdk);

        // Editor-set values.
        void SetConfigNameGP(std::string name) { _configNameGP = std::move(name); }
        void SetAppNameGP(std::string name) { _appNameGP = std::move(name); }
        void SetConfigNameIOS(std::string name) { _configNameIOS = std::move(name); }
        void SetAppNameIOS(std::string name) { _appNameIOS = std::move(name); }
        void SetDisableFocusInEditor(bool disable) { _disableFocusInEditor = disable; }

        Platform::Event<> OnApplicationFocusLost;
        Platform::Event<> OnApplicationFocusGain;

        const std::string& AppName() const { return _appName; }
        // The player's id, safe to use as a folder name; empty while unset.
        const std::string& UserId() const { return _userId; }
        bool DisableFocusEvents() const { return _disableFocusEvents; }
        void SetDisableFocusEvents(bool disable) { _disableFocusEvents = disable; }

        // The configuration path the SDK was started with (empty while not started).
        const std::string& ConfigPath() const { return _configPath; }

    protected:
        Platform::Task<> InitializeAsync() override;
        void OnApplicationFocus(bool hasFocus) override;

    private:
        std::string _configNameGP;
        std::string _appNameGP;
        std::string _configNameIOS;
        std::string _appNameIOS;
        bool _disableFocusInEditor = false;

        ICampaignSdk* _campaignSdk = nullptr;
        std::string _appName;
        std::string _userId;
        std::string _configPath;
        bool _disableFocusEvents = false;
    };
}
