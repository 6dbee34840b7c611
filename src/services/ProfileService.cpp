/*
 * Chooses a profile folder, loads the profile from it and keeps it saved. InitializeAsync needs
 * Construct to have run, since it uses the config without a null check, and Bind needs
 * InitializeAsync, since it dereferences the profile. A change only calls Save, while losing
 * focus, quitting and terminating go through SaveCurrent, which flushes as well. The folder is
 * named after the user id, if necessary the one remembered from an earlier start, or else after
 * the device.
 */
#include "services/ProfileService.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "platform/sdk/DeviceIdentifier.h"
#include "services/AppService.h"
#include "services/ConfigService.h"
#include "services/UserIdFolderName.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath
{
    using Korvane::Utilities::Services::RequireServiceAttribute;
    using Korvane::Utilities::Services::RequireServices;
    using Profile::UserProfile;
    namespace fs = std::filesystem;

    std::vector<RequireServiceAttribute> ProfileService::RequiredServices() const
    {
        return RequireServices<AppService, ConfigService>();
    }

    void ProfileService::Construct(AppService& app, ConfigService& config)
    {
        _app = &app;
        _config = &config;
    }

    void ProfileService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &ProfileService::Construct);
    }

    UserProfile& ProfileService::Current() const
    {
        if (!_current)
            throw Korvane::Utilities::InvalidOperationException("The player's profile is not loaded");
        return *_current;
    }

    fs::path ProfileService::ProfilesDirectory() const
    {
        const auto& data = Root().Resolve<Platform::Application>().PersistentDataPath();
        if (data.empty())
            throw Korvane::Utilities::InvalidOperationException("No persistent data folder is set");
        return data / ProfilesFolderName;
    }

    Platform::Task<> ProfileService::InitializeAsync()
    {
        const fs::path profiles = ProfilesDirectory();
        auto& prefs = Root().Resolve<Platform::Preferences>().Store();
        // Both names stay single folder names inside "profiles", whatever the ids hold.
        const fs::path oldFolder = profiles / UserIdFolderName(Platform::DeviceIdentifier::Get(prefs));
        // A null _app is treated like an empty id and leads to the fallbacks below.
        std::string userId = _app != nullptr ? _app->UserId() : std::string();
        if (!userId.empty())
        {
            // Writes only on a change, so a start with the same id leaves the preference alone.
            if (prefs.GetString(LastUserIdKey) != userId)
                prefs.SetString(LastUserIdKey, userId);
        }
        else if (userId = prefs.GetString(LastUserIdKey); !userId.empty())
        {
            // The condition above has put the remembered id into userId, so the folder below is
            // named after it.
            Platform::Log::Warning("No user id is known; the last user's profile is used");
        }
        else
        {
            Platform::Log::Warning("No user id is known; the profile of this device is used");
        }
        // With no id at all both paths are equal, which also rules out the move below.
        const fs::path newFolder = userId.empty() ? oldFolder : profiles / UserIdFolderName(userId);

        fs::path folder = newFolder;
        std::error_code error;
        // Carries progress made under the device's name over to the user's name. If both folders
        // exist, the user's is loaded and the device's stays untouched; if neither exists, nothing
        // is moved. The error_code overloads report failures without throwing.
        if (oldFolder != newFolder && !fs::exists(newFolder, error) && fs::exists(oldFolder, error))
        {
            fs::rename(oldFolder, newFolder, error);
            if (error)
            {
                // The player's progress stays where it is and is used from there; the move is
                // tried again at the next start.
                LogError("Can't move the profile folder to the user id's name (" + error.message() +
                         "); it is used where it is");
                folder = oldFolder;
            }
        }

        _current = UserProfile::LoadUser(_config->Config().Profile(), folder,
                                         Root().Resolve<Platform::Application>().IsEditor());
        // A save after every change must not hold up the frame: it is written on a thread of its
        // own; leaving the app waits for it.
        _current->SetBackgroundSaving(true);
        // Subscribed after loading, so the load itself triggers no save from here.
        // _onProfileChanged is declared after _current and is therefore destroyed before it.
        _onProfileChanged = _current->OnProfileChanged().Subscribe([this](UserProfile&) { _current->Save(); });
        return Platform::CompletedTask();
    }

    void ProfileService::Bind(Platform::DiContainer& container)
    {
        container.Bind(*_current);
    }

    void ProfileService::SaveCurrent()
    {
        if (_current)
        {
            // Save alone may leave the files to the writing thread; Flush makes the caller wait
            // for them.
            _current->Save();
            _current->Flush();
        }
    }

    void ProfileService::Terminate()
    {
        SaveCurrent();
        Service::Terminate();
    }

    void ProfileService::OnApplicationFocus(bool hasFocus)
    {
        if (!hasFocus)
            SaveCurrent();
    }

    void ProfileService::OnApplicationQuit()
    {
        SaveCurrent();
    }

    bool ProfileService::CanContinueGame() const
    {
        if (!_current || !_config || !_config->HasConfig() || _config->Config().Levels().empty())
            return false;
        // The null test comes first because the others dereference the state. A saved 4 by 4 board
        // cannot be continued once the first level is 5 by 5.
        const auto& state = _current->PuzzleState();
        const auto& level = _config->Config().FirstLevel();
        return state && state->IsValid() && state->Columns() == level.Columns() && state->Rows() == level.Rows() &&
               state->HasMoves();
    }
}
