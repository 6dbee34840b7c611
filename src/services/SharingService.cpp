/*
 * Shares a translated title followed by the app link. An injected share sheet is used when there
 * is one; otherwise InitializeAsync creates one with a callback that puts the text on the
 * clipboard. Without an injected sheet, Share therefore works only once InitializeAsync has run.
 */
#include "services/SharingService.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/sdk/ShareSheetStandIn.h"
#include "services/AnalyticsService.h"
#include "services/ConfigService.h"
#include "services/ShareButtonTappedEvent.h"

namespace Korvane::Orlath
{
    SharingService::SharingService() : _shareTerm("share.app.title")
    {
    }
    SharingService::~SharingService() = default;

    void SharingService::InjectDependencies(Platform::DiContainer& container)
    {
        // Both calls are qualified because the Construct declared in this class hides the base's.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &SharingService::Construct);
    }

    void SharingService::Construct(AnalyticsService& analytics, ConfigService& config,
                                   Platform::IShareSheet* shareSheet)
    {
        _analytics = &analytics;
        _config = &config;
        _shareSheet = shareSheet;
    }

    Platform::Task<> SharingService::InitializeAsync()
    {
        if (!_shareSheet)
        {
            // The application is captured by reference, so it must outlive this sheet.
            _ownShareSheet = std::make_unique<Platform::ShareSheetStandIn>(
                [&application = Root().Resolve<Platform::Application>()](const std::string& text) {
                    application.SetClipboardText(text);
                });
            // The raw pointer does not own the sheet; _ownShareSheet keeps it alive.
            _shareSheet = _ownShareSheet.get();
        }
        return Platform::CompletedTask();
    }

    void SharingService::Share()
    {
        // Logged before the check, so a tap counts even when nothing can be shared yet.
        _analytics->LogEvent(Analytics::Events::ShareButtonTappedEvent());
        if (!_shareSheet)
        {
            LogError("Share asked for before the service loaded");
            return;
        }
        const std::string text = Platform::LocalizationManager::GetTranslation(_shareTerm);
        _shareSheet->Share(text + " " + _config->Config().Marketing().CommonAppLink);
    }
}
