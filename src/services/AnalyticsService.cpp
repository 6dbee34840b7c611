/*
 * Builds one driver per enabled back end from the configuration and passes events to them through
 * an EventsHandler. LogEvent() is the entry point: while there is no handler it queues, afterwards
 * it calls Send(), which checks consent and forwards. InitializeAsync() creates the handler, adds
 * the drivers and then replays the queue through the same Send(). Construct() has to run before
 * it, because the configuration is read through the stored pointer.
 */
#include "services/AnalyticsService.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "services/AttService.h"
#include "services/BuildInfo.h"
#include "services/ConfigService.h"
#include "services/DiagnosticDriver.h"
#include "services/FacebookDriver.h"
#include "services/FirebaseDriver.h"
#include "services/FirebaseService.h"
#include "services/FlurryDriver.h"
#include "services/GdprService.h"

namespace Korvane::Orlath
{
    using namespace Korvane::Orlath::Analytics::Drivers;

    namespace
    {
        std::set<std::string> Names(const Korvane::Utilities::OrderedSet<std::string>& names)
        {
            return {names.begin(), names.end()};
        }
    }

    AnalyticsService::AnalyticsService() = default;
    AnalyticsService::~AnalyticsService() = default;

    void AnalyticsService::InjectDependencies(Platform::DiContainer& container)
    {
        // The base class gets its dependencies first, then this class gets its own.
        container.Call(*this, &Service::Construct);
        container.Call(*this, &AnalyticsService::Construct);
    }

    void AnalyticsService::Construct(ConfigService& config, GdprService& gdpr, Platform::AnalyticsBackends* backends)
    {
        _config = &config;
        _gdpr = &gdpr;
        // A null pointer leaves _backends unset, which InitializeAsync() takes as the cue to make
        // its own set.
        if (backends)
        {
            _backends = *backends;
        }
    }

    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> AnalyticsService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<ConfigService, GdprService, AttService, FirebaseService>();
    }

    void AnalyticsService::SetVerboseLogging(bool diagnostics, bool flurry, bool facebook, bool firebase)
    {
        // The flags are only stored here and copied into the drivers as InitializeAsync() creates
        // them, so a call after that changes nothing on existing drivers.
        _diagnostics = diagnostics;
        _flurry = flurry;
        _facebook = facebook;
        _firebase = firebase;
    }

    Platform::Task<> AnalyticsService::InitializeAsync()
    {
        const auto& analytics = _config->Config().Analytics();
        const auto& application = Root().Resolve<Platform::Application>();
        const Platform::AppPlatform platform = application.Platform();
        // Done here and not in Construct() because the folder comes from the application, which is
        // resolved during the start.
        if (!_backends)
        {
            _backends = Platform::AnalyticsBackends::InFolder(application.PersistentDataPath());
        }

        // From here on LogEvent() stops queueing, since a non-null handler is its sign that the
        // service has loaded.
        _eventsHandler = std::make_unique<Korvane::Utilities::Events::EventsHandler>();
        if (analytics.DiagnosticEnabled)
        {
            auto driver = std::make_shared<DiagnosticDriver>(Names(analytics.DiagnosticIgnores));
            driver->VerboseLogging = _diagnostics;
            _eventsHandler->AddDriver(driver);
        }
        if (analytics.FlurryEnabled)
        {
            // Stays unset on platforms without a case below; Flurry then gets no driver even if it
            // is enabled, while the other back ends are still added.
            std::optional<std::string> key;
            switch (platform)
            {
            case Platform::AppPlatform::Android:
                key = analytics.FlurryAndroidApiKey;
                break;
            case Platform::AppPlatform::IPhone:
                key = analytics.FlurryIosApiKey;
                break;
            case Platform::AppPlatform::Editor:
                key = std::string();
                break;
            default:
                break;
            }
            if (key)
            {
                const bool release = Selvin::Core::BuildInfo::Type() == Selvin::Core::BuildType::Release;
                auto driver =
                    std::make_shared<FlurryDriver>(Names(analytics.FlurryIgnores), *key, release, _backends->Flurry);
                driver->VerboseLogging = _flurry;
                _eventsHandler->AddDriver(driver);
            }
        }
        if (analytics.FacebookEnabled)
        {
            auto driver = std::make_shared<FacebookDriver>(
                Names(analytics.FacebookIgnores), platform == Platform::AppPlatform::Editor, _backends->Facebook);
            driver->VerboseLogging = _facebook;
            _eventsHandler->AddDriver(driver);
        }
        if (analytics.FirebaseEnabled)
        {
            auto driver = std::make_shared<FirebaseDriver>(Names(analytics.FirebaseIgnores), _backends->Firebase);
            driver->VerboseLogging = _firebase;
            _eventsHandler->AddDriver(driver);
        }

        // The queue is moved into a local and replayed only after all the drivers are added, so
        // early events reach each of them in the order they were logged. The clear() is needed
        // because a moved-from deque has no guaranteed content.
        auto pending = std::move(_pending);
        _pending.clear();
        for (const auto& eventData : pending)
        {
            Send(eventData);
        }
        co_return;
    }

    void AnalyticsService::LogEvent(const EventPtr& eventData)
    {
        if (!eventData)
        {
            return;
        }
        if (!_eventsHandler)
        {
            // Checked before the push, so the queue never exceeds the limit: with 256 events
            // waiting, the 257th pushes out the first. The error is logged once per service,
            // however many events are lost.
            if (_pending.size() >= MaxPendingEvents)
            {
                _pending.pop_front();
                if (!_reportedOverflow)
                {
                    _reportedOverflow = true;
                    LogError("Too many events before the service loaded; the oldest are dropped");
                }
            }
            _pending.push_back(eventData);
            return;
        }
        Send(eventData);
    }

    void AnalyticsService::Send(const EventPtr& eventData)
    {
        // Consent is read again for each event, so a change applies from the next one, and queued
        // events are judged at replay, not when they were logged. Only Declined blocks; events
        // dropped here are not kept for later.
        if (GdprService::ConsentState(Root().Resolve<Platform::Preferences>().Store()) == Ad::ConsentState::Declined)
        {
            return;
        }
        _eventsHandler->LogEvent(eventData);
    }
}
