/*
 * Picks the app name and configuration path for the platform, starts the campaign SDK with them
 * and derives the user id. All of this happens in InitializeAsync(), which needs the SDK from
 * Construct() and any editor-set names beforehand. Focus changes take a separate path: they are
 * logged, filtered by two flags and raised as events.
 */
#include "services/AppService.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "platform/sdk/DeviceIdentifier.h"
#include "services/UserIdFolderName.h"

namespace Korvane::Orlath
{
    // Defaults only; the setters can replace them until InitializeAsync() reads them.
    AppService::AppService()
        : _configNameGP("Quorvex-GP.json"), _appNameGP("zarn gp"), _configNameIOS("Quorvex-IOS.json"),
          _appNameIOS("zarn ios")
    {
    }

    void AppService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &AppService::Construct);
    }

    void AppService::Construct(ICampaignSdk& campaignSdk)
    {
        _campaignSdk = &campaignSdk;
    }

    Platform::Task<> AppService::InitializeAsync()
    {
        const Platform::AppPlatform platform = Root().Resolve<Platform::Application>().Platform();
        switch (platform)
        {
        case Platform::AppPlatform::Android:
            _appName = _appNameGP;
            _configPath = _configNameGP;
            break;
        case Platform::AppPlatform::IPhone:
            _appName = _appNameIOS;
            // On iOS the SDK gets the full path inside the resource folder, while the other two
            // platforms pass the bare file name.
            _configPath = (Root().Resolve<Platform::ResourceStore>().Folder() / _configNameIOS).string();
            break;
        case Platform::AppPlatform::Editor:
            _appName = "zarn editor";
            _configPath = _configNameGP;
            break;
        default:
            // Leaves before the SDK is started, so the app name, path and user id stay empty on
            // such a platform.
            Platform::Log::Warning("Quorvex doesn't support this platform");
            co_return;
        }

        Log("App name: " + _appName);
        Log("Initialize to get user id");
        _campaignSdk->InitializeSdk(_appName, _configPath, platform);

        // The client id is asked for only after InitializeSdk(). The editor uses the device
        // identifier instead: "abc" becomes "abc-editor" before it is turned into a folder name.
        const std::string id =
            platform == Platform::AppPlatform::Editor
                ? Platform::DeviceIdentifier::Get(Root().Resolve<Platform::Preferences>().Store()) + "-editor"
                : _campaignSdk->ClientId().value_or("");
        // No id is no user: the profile service decides which folder that start uses.
        _userId = id.empty() ? std::string() : UserIdFolderName(id);
        Log("User id: " + _userId);
    }

    void AppService::OnApplicationFocus(bool hasFocus)
    {
        Log(std::string("OnApplicationFocus: ") + (hasFocus ? "True" : "False") +
            ", DisableFocusEvents: " + (_disableFocusEvents ? "True" : "False"));
        const bool inEditor = Root().Resolve<Platform::Application>().IsEditor();
        // _disableFocusInEditor counts only in the editor, _disableFocusEvents everywhere. A
        // suppressed change is not raised later, though the line above has already logged it.
        if ((inEditor && _disableFocusInEditor) || _disableFocusEvents)
        {
            return;
        }
        if (hasFocus)
        {
            OnApplicationFocusGain.Raise();
        }
        else
        {
            OnApplicationFocusLost.Raise();
        }
    }
}
