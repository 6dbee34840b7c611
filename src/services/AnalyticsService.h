#pragma once

#include "platform/sdk/AnalyticsBackends.h"
#include "services/EventsHandler.h"
#include "services/Service.h"

#include <deque>
#include <memory>
#include <optional>
#include <type_traits>

namespace Korvane::Orlath
{
    class ConfigService;
    class GdprService;

    // Sends the game's analytics events to every enabled back end. Events logged before the
    // service has loaded wait and go out once it has; nothing is sent while the player has
    // declined consent.
    class AnalyticsService : public Korvane::Utilities::Services::Service
    {
    public:
        using EventPtr = Korvane::Utilities::Events::EventsDriver::EventPtr;

        // Events kept while the service loads; past this the oldest are dropped.
        static constexpr std::size_t MaxPendingEvents = 256;

        AnalyticsService();
        ~AnalyticsService() override;

        void InjectDependencies(Platform::DiContainer& container);
        // The three analytics SDKs; without them bound, desktop stand-ins that record into
        // the data folder.
        void Construct(ConfigService& config, GdprService& gdpr, Platform::AnalyticsBackends* backends);

        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        // Editor-set ("Verbose Logging"): each driver's diagnostic lines.
        void SetVerboseLogging(bool diagnostics, bool flurry, bool facebook, bool firebase);

        void LogEvent(const EventPtr& eventData);
        template <class T>
        requires std::is_base_of_v<Korvane::Utilities::Events::AnalyticsEvent, std::decay_t<T>>
        void LogEvent(T&& eventData) { LogEvent(std::make_shared<const std::decay_t<T>>(std::forward<T>(eventData))); }

        // Null until the service has loaded.
        const Korvane::Utilities::Events::EventsHandler* Handler() const { return _eventsHandler.get(); }

    protected:
        Platform::Task<> InitializeAsync() override;

    private:
        void Send(const EventPtr& eventData);

        bool _diagnostics = false;
        bool _flurry = false;
        bool _facebook = false;
        bool _firebase = false;

        ConfigService* _config = nullptr;
        GdprService* _gdpr = nullptr;
        std::optional<Platform::AnalyticsBackends> _backends;
        std::unique_ptr<Korvane::Utilities::Events::EventsHandler> _eventsHandler;
        std::deque<EventPtr> _pending;
        bool _reportedOverflow = false;
    };
}
