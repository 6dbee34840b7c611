#pragma once

#include "platform/reactive/Subscription.h"
#include "platform/sdk/DeviceTime.h"
#include "services/NotificationType.h"
#include "services/Service.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Orlath
{
    class AnalyticsService;
    class ProfileService;
}

namespace Korvane::Orlath::Notifications
{
    class GameNotificationsManager;

    // Schedules the player's reminders: a month of morning and evening (or weekend) ones, kept
    // up to date each time the app leaves, plus a come-back reminder a few minutes after
    // leaving; reports when a notification opened the app.
    class NotificationService : public Korvane::Utilities::Services::Service
    {
    public:
        static constexpr const char* ChannelId = "game_channel0";
        static constexpr const char* SmallIcon = "icon_small";
        static constexpr const char* LargeIcon = "icon_large";

        // (title term, body term)
        using TermPair = std::pair<std::string, std::string>;
        struct Reminder
        {
            // Seconds after midnight; come-back reminders have none.
            std::optional<int> TimeOfDay;
            std::vector<TermPair> Terms;
        };
        // Picks one of count choices, in [0, count).
        using Choice = std::function<int(int count)>;

        NotificationService();
        ~NotificationService() override;

        void InjectDependencies(Platform::DiContainer& container);
        void Construct(ProfileService& profile, AnalyticsService& analytics);
        std::vector<Korvane::Utilities::Services::RequireServiceAttribute> RequiredServices() const override;

        // Scene settings.
        void SetManager(GameNotificationsManager* manager) { _manager = manager; }
        void SetMonthsToSchedule(int months) { _monthsToSchedule = months; }
        void SetComeBackSeconds(int seconds) { _comeBackSeconds = seconds; }
        // Which term pair a reminder takes; random unless set.
        void SetTermChoice(Choice choice) { _choice = std::move(choice); }

        const std::map<NotificationType, Reminder>& RegularNotifications() const { return _regular; }
        const std::map<NotificationType, Reminder>& ComeBackNotifications() const { return _comeBack; }

        // Cancels everything, then hands the manager the reminders of every day from the date
        // of start to that of end, both included.
        void ScheduleNotifications(Platform::DateTime startDate, Platform::DateTime endDate);
        void SendNotification(const std::string& title, const std::string& body, Platform::DateTime deliveryTime,
                              NotificationType type, std::optional<std::int32_t> badgeNumber, bool reschedule,
                              const std::string& channelId, const std::string& smallIcon, const std::string& largeIcon);

    protected:
        Platform::Task<> InitializeAsync() override;
        void Terminate() override;

    private:
        void ScheduleMonth();
        void OnBackgrounding();
        void OnForegrounding();
        void AccessRequestFinished(bool granted);
        void Send(const Reminder& reminder, Platform::DateTime delivery, NotificationType type, bool reschedule);

        GameNotificationsManager* _manager = nullptr;
        ProfileService* _profile = nullptr;
        AnalyticsService* _analytics = nullptr;
        int _monthsToSchedule = 1;
        int _comeBackSeconds = 300;
        Choice _choice;
        std::map<NotificationType, Reminder> _regular;
        std::map<NotificationType, Reminder> _comeBack;
        Platform::Subscription _onAccess;
        Platform::Subscription _onBackgrounding;
        Platform::Subscription _onForegrounding;
    };
}
