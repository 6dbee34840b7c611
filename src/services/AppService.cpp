#include "services/AppService.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/DeviceIdentifier.h"
#include "services/UserIdFolderName.h"

namespace Korvane::Orlath
{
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
        auto& engine = Platform::Engine::Get();
        const Platform::AppPlatform platform = engine.GetApplication().Platform();
        switch (platform)
        {
        case Platform::AppPlatform::Android:
            _appName = _appNameGP;
            _configPath = _configNameGP;
            break;
        case Platform::AppPlatform::IPhone:
            _appName = _appNameIOS;
            _configPath = (engine.GetResources().Folder() / _configNameIOS).string();
            break;
        case Platform::AppPlatform::Editor:
            _appName = "zarn editor";
            _configPath = _configNameGP;
            break;
        default:
            Platform::Log::Warning("Quorvex doesn't support this platform");
            co_return;
        }

        Log("App name: " + _appName);
        Log("Initialize to get user id");
        _campaignSdk->InitializeSdk(_appName, _configPath, platform);

        const std::string id = platform == Platform::AppPlatform::Editor
                                   ? Platform::DeviceIdentifier::Get(engine.GetPrefs()) + "-editor"
                                   : _campaignSdk->ClientId().value_or("");
        // No id is no user: the profile service decides which folder that start uses.
        _userId = id.empty() ? std::string() : UserIdFolderName(id);
        Log("User id: " + _userId);
    }

    void AppService::OnApplicationFocus(bool hasFocus)
    {
        Log(std::string("OnApplicationFocus: ") + (hasFocus ? "True" : "False") +
            ", DisableFocusEvents: " + (_disableFocusEvents ? "True" : "False"));
        const bool inEditor = Platform::Engine::Get().GetApplication().IsEditor();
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
