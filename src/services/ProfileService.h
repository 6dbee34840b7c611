#pragma once

#include "platform/reactive/Subscription.h"
#include "services/Service.h"
#include "services/UserProfile.h"

#include <filesystem>
#include <memory>

namespace Korvane::Orlath
{
    class AppService;
    class ConfigService;

    // Finds the player's folder, loads the profile from it, binds it as the container's
    // UserProfile and saves it: after every change, when the app loses focus or quits, and when
    // the service ends.
    class ProfileService final : public Korvane::Utilities::Services::Service
    {
    public:
        static constexpr const char* ProfilesFolderName = "profiles";
        // The preference that remembers the user id of the last start, for a start without one.
        static constexpr const char* LastUserIdKey = "Profile.LastUserId";

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        void Construct(AppService& app, ConfigService& config);
        void InjectDependencies(Platform::DiContainer& container);

        // The profile; InvalidOperationException before the service has loaded it.
        Profile::UserProfile& Current() const;
        bool HasCurrent() const { return _current != nullptr; }

        // "profiles" in the engine's persistent data folder.
        std::filesystem::path ProfilesDirectory() const;

        // A saved game that is valid, of the first level's board size, and with a move left.
        bool CanContinueGame() const;

    protected:
        Platform::Task<> InitializeAsync() override;
        void Bind(Platform::DiContainer& container) override;
        void Terminate() override;
        void OnApplicationFocus(bool hasFocus) override;
        void OnApplicationQuit() override;

    private:
        void SaveCurrent();

        AppService* _app = nullptr;
        ConfigService* _config = nullptr;
        std::unique_ptr<Profile::UserProfile> _current;
        Platform::Subscription _onProfileChanged;
    };
}
