/*
 * Sets up the purchase-tracking SDK as a component on a child object, then feeds it what becomes
 * known later. The order matters: the settings go in while the object is inactive, activation
 * follows, and the remaining calls wait until the component has had time to start. The attribution
 * id arrives through a subscription, and device identifiers through a separate task that waits for
 * consent. Construct must have run first, since initialisation uses the pointers it stores.
 */
#include "monetisation/RevenueCatService.h"

#include "monetisation/AdjustService.h"
#include "monetisation/CatalogService.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/PurchaseTrackingSdk.h"
#include "services/AppService.h"
#include "services/BuildInfo.h"
#include "services/ConfigService.h"
#include "services/GdprService.h"
#include "services/ProfileService.h"
#include "services/UserConsent.h"

namespace Korvane::Orlath
{
    using Korvane::Utilities::Services::RequireServiceAttribute;
    using Korvane::Utilities::Services::RequireServices;

    std::vector<RequireServiceAttribute> RevenueCatService::RequiredServices() const
    {
        return RequireServices<CatalogService, ProfileService, AppService, ConfigService>();
    }

    // The base class's Construct is named explicitly because this class's own Construct hides it;
    // both must run.
    void RevenueCatService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &RevenueCatService::Construct);
    }

    // The service keeps plain pointers and owns none of these objects, so they must outlive it.
    void RevenueCatService::Construct(AppService& app, CatalogService& catalog, ConfigService& config,
                                      AdjustService& attribution, UserConsent& consent,
                                      Platform::Application& application)
    {
        _app = &app;
        _catalog = &catalog;
        _config = &config;
        _attribution = &attribution;
        _consent = &consent;
        _application = &application;
    }

    Platform::Task<> RevenueCatService::InitializeAsync()
    {
        // The platform only chooses the log line; both API keys are handed over below whichever
        // case is taken.
        switch (_application->Platform())
        {
        case Platform::AppPlatform::Android:
            Log("Start RevenueCat with the Android API key");
            break;
        case Platform::AppPlatform::IPhone:
            Log("Start RevenueCat with the iPhone API key");
            break;
        default:
            Log("Unsupported platform.");
            break;
        }

        const auto& marketing = _config->Config().Marketing();
        Platform::SceneObject& object = Object().CreateChild(Platform::PurchaseTrackingSdk::ObjectName, false);
        _purchases = &object.AddComponent<Platform::PurchaseTrackingSdk>();
        _purchases->SetRevenueCatAPIKeyGoogle(marketing.RevenueCatAndroid);
        _purchases->SetRevenueCatAPIKeyApple(marketing.RevenueCatIPhone);
        _purchases->SetAppUserID(_app->UserId());
        _purchases->SetObserverMode(true);
        // The ids are copied once, here; products added to the catalogue later do not reach the
        // SDK.
        std::vector<std::string> productIds;
        for (const auto& product : _catalog->Purchases())
            productIds.push_back(product.Id());
        _purchases->SetProductIdentifiers(std::move(productIds));

        Log("RevenueCat SDK is enabled");
        // Activation comes after the setters so that the component finds its settings in place
        // when it starts.
        object.SetActive(true);
        // The SDK configures itself when its component starts.
        co_await Platform::NextFrame(Scope().Token());
        co_await Platform::NextFrame(Scope().Token());

        _purchases->SetDebugLogsEnabled(Selvin::Core::BuildInfo::Type() == Selvin::Core::BuildType::Development);

        // The attribution can be null while it is not yet known, and the filter keeps the handler
        // from dereferencing it. The handler captures this, so its subscription is kept for
        // Terminate to drop.
        _disposers.push_back(_attribution->AttributionInfo()
                                 .Where([](const AdjustService::AttributionValue& info) { return info != nullptr; })
                                 .Subscribe([this](const AdjustService::AttributionValue& info) {
                                     Log("Set Adjust ID: " + info->Id());
                                     _purchases->SetAdjustID(info->Id());
                                 }));

        // Started in the scope rather than awaited, so initialisation does not wait for the
        // player's consent.
        Scope().Start(CollectDeviceIdentifiersAfterConsent());
    }

    void RevenueCatService::Terminate()
    {
        _disposers.clear();
        Service::Terminate();
    }

    Platform::Task<> RevenueCatService::CollectDeviceIdentifiersAfterConsent()
    {
        Log("Wait for gdpr and att to collect device identifiers");
        co_await _consent->Load();
        // Read only after Load has finished. Any state but Applied ends the task with nothing
        // collected, and the task does not check again.
        if (GdprService::ConsentState(Root().Resolve<Platform::Preferences>().Store()) == Ad::ConsentState::Applied)
        {
            Log("Collect device identifiers");
            _purchases->CollectDeviceIdentifiers();
        }
    }
}
