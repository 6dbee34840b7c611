/*
 * Plans the reminders and reports permission answers and opened notifications to analytics.
 * InitializeAsync sets up the manager, schedules the regular reminders and subscribes to its
 * events. Each time the app goes to the background the regular plan is rebuilt from the current
 * date, and a come-back reminder may be added after it. Both kinds pass through Send, which picks
 * and translates the texts, and SendNotification, which fills in the notification and schedules
 * it.
 */
#include "services/NotificationService.h"

#include "platform/localisation/LocalizationManager.h"
#include "rules/NumbersState.h"
#include "services/AnalyticsService.h"
#include "services/GameNotificationChannel.h"
#include "services/GameNotificationsManager.h"
#include "services/NotificationOpenedEvent.h"
#include "services/NotificationPermissionEvent.h"
#include "services/ProfileService.h"
#include "utilities/Random.h"

#include <chrono>
#include <memory>

namespace Korvane::Orlath::Notifications
{
    namespace
    {
        using Korvane::Orlath::Analytics::Events::NotificationOpenedEvent;
        using Korvane::Orlath::Analytics::Events::NotificationPermissionEvent;

        constexpr int At(int hour, int minute)
        {
            // Turns a time of day into seconds after midnight: 9:03 gives (9 * 60 + 3) * 60 =
            // 32580.
            return (hour * 60 + minute) * 60;
        }

        NotificationService::TermPair Terms(int n)
        {
            // For n = 7 the pair is local.push.title7 and local.push.subtitle7, terms that Send
            // translates later.
            return {"local.push.title" + std::to_string(n), "local.push.subtitle" + std::to_string(n)};
        }

        NotificationService::Choice RandomChoice()
        {
            const auto seed = std::chrono::steady_clock::now().time_since_epoch().count();
            // The generator is shared, so copies of the returned function advance one sequence
            // instead of each repeating it. The cast keeps just 32 bits of the clock count, enough
            // for a seed.
            auto random = std::make_shared<Korvane::Utilities::Random>(static_cast<std::int32_t>(seed));
            return [random](int count) { return random->Next(count); };
        }
    }

    // Regular reminders must have a time, as ScheduleNotifications reads it without a check.
    // Come-back ones have none, because their delivery is counted from the moment the app leaves.
    NotificationService::NotificationService()
        : _choice(RandomChoice()), _regular{{NotificationType::WeekdayMorning, {At(9, 3), {Terms(1), Terms(2)}}},
                                            {NotificationType::WeekdayEvening, {At(20, 3), {Terms(3), Terms(4)}}},
                                            {NotificationType::Weekend, {At(20, 3), {Terms(5), Terms(6)}}}},
          _comeBack{{NotificationType::ContinueGame, {std::nullopt, {Terms(7), Terms(8)}}},
                    {NotificationType::StartGame, {std::nullopt, {Terms(9), Terms(10)}}}}
    {
    }

    NotificationService::~NotificationService() = default;

    void NotificationService::InjectDependencies(Platform::DiContainer& container)
    {
        container.Call(*this, &Service::Construct);
        container.Call(*this, &NotificationService::Construct);
    }

    void NotificationService::Construct(ProfileService& profile, AnalyticsService& analytics)
    {
        _profile = &profile;
        _analytics = &analytics;
    }

    std::vector<Korvane::Utilities::Services::RequireServiceAttribute> NotificationService::RequiredServices() const
    {
        return Korvane::Utilities::Services::RequireServices<ProfileService, AnalyticsService>();
    }

    Platform::Task<> NotificationService::InitializeAsync()
    {
        // A missing manager ends initialisation early, before any subscription, so the event
        // handlers below can use _manager without testing it.
        if (_manager == nullptr)
        {
            LogError("No notifications manager is set: no reminders are scheduled");
            return Platform::CompletedTask();
        }
        _manager->Initialize({GameNotificationChannel(ChannelId, "Default Channel", "Notifications")});
        ScheduleMonth();
        // Subscribed before RequestAccess, so that an answer arriving at once is still reported.
        _onAccess = _manager->Platform()->OnAccessRequestFinished.Subscribe(
            [this](bool granted) { AccessRequestFinished(granted); });
        _onBackgrounding = _manager->OnBackgrounding.Subscribe([this] { OnBackgrounding(); });
        _onForegrounding = _manager->OnForegrounding.Subscribe([this] { OnForegrounding(); });
        return WhileAlive(_manager->RequestAccess());
    }

    void NotificationService::Terminate()
    {
        _onBackgrounding.Dispose();
        _onForegrounding.Dispose();
        _onAccess.Dispose();
        Service::Terminate();
    }

    void NotificationService::ScheduleMonth()
    {
        // Both ends count: with one month, 10 March to 10 April covers 32 days, which makes 64
        // regular reminders.
        const auto today = _manager->LocalNow().Date();
        ScheduleNotifications(today, today.AddMonths(_monthsToSchedule));
    }

    void NotificationService::ScheduleNotifications(Platform::DateTime startDate, Platform::DateTime endDate)
    {
        // Clearing first keeps repeated calls from piling up duplicates; it removes an earlier
        // come-back reminder as well.
        _manager->CancelAllNotifications();
        constexpr int Friday = 5;
        constexpr NotificationType Order[] = {NotificationType::WeekdayMorning, NotificationType::WeekdayEvening,
                                              NotificationType::Weekend};
        for (auto day = startDate.Date(); day <= endDate.Date(); day = day.AddDays(1))
            for (const auto type : Order)
            {
                const bool friday = day.DayOfWeek() == Friday;
                // Exactly one of the two 20:03 reminders is skipped each day: on Friday the
                // evening one, on other days the weekend one. With the morning reminder, that
                // leaves two a day.
                if (type == (friday ? NotificationType::WeekdayEvening : NotificationType::Weekend))
                    continue;
                const Reminder& reminder = _regular.at(type);
                // The day is at midnight, so adding 32580 seconds gives 9:03. The final true marks
                // the reminder for rescheduling.
                Send(reminder, day.AddSeconds(*reminder.TimeOfDay), type, true);
            }
    }

    void NotificationService::Send(const Reminder& reminder, Platform::DateTime delivery, NotificationType type,
                                   bool reschedule)
    {
        const int count = static_cast<int>(reminder.Terms.size());
        // The clamp keeps a choice set from outside within the list: 5 out of 2 pairs becomes
        // index 1. Terms must hold at least one pair, or the upper bound would be -1.
        const int picked = std::clamp(_choice(count), 0, count - 1);
        const auto& [title, body] = reminder.Terms[static_cast<std::size_t>(picked)];
        SendNotification(Platform::LocalizationManager::GetTranslation(title),
                         Platform::LocalizationManager::GetTranslation(body), delivery, type, std::nullopt, reschedule,
                         "", SmallIcon, LargeIcon);
    }

    void NotificationService::SendNotification(const std::string& title, const std::string& body,
                                               Platform::DateTime deliveryTime, NotificationType type,
                                               std::optional<std::int32_t> badgeNumber, bool reschedule,
                                               const std::string& channelId, const std::string& smallIcon,
                                               const std::string& largeIcon)
    {
        auto notification = _manager->CreateNotification();
        if (!notification)
            return;
        notification->SetTitle(title);
        notification->SetBody(body);
        // Without a channel of its own, the notification goes to the one registered in
        // InitializeAsync.
        notification->SetGroup(channelId.empty() ? ChannelId : channelId);
        notification->SetDeliveryTime(deliveryTime);
        notification->SetSmallIcon(smallIcon);
        notification->SetLargeIcon(largeIcon);
        // The data carries the kind of reminder as its description, for example \"Not Finished
        // Level\" for ContinueGame.
        notification->SetData(Korvane::Utilities::EnumExtensions::ToDescription(type));
        if (badgeNumber)
            notification->SetBadgeNumber(badgeNumber);
        // The mark is set on the pending entry the manager returns; without an entry there is
        // nothing to mark.
        if (auto pending = _manager->ScheduleNotification(notification))
            pending->Reschedule = reschedule;
    }

    void NotificationService::OnBackgrounding()
    {
        // This must come first, because it cancels everything, including a come-back reminder
        // scheduled before it.
        ScheduleMonth();
        if (!_profile->HasCurrent())
            return;
        std::optional<NotificationType> type;
        const auto& saved = _profile->Current().PuzzleState();
        // A score of 0 is tested first, so a saved but unscored game gives StartGame even when it
        // could be continued. If neither case holds, no come-back reminder is sent.
        if (saved && saved->Score() == 0)
            type = NotificationType::StartGame;
        else if (_profile->CanContinueGame())
            type = NotificationType::ContinueGame;
        // A delay of 0 or less turns the come-back reminder off.
        if (!type || _comeBackSeconds <= 0)
            return;
        // With the default 300 seconds, leaving at 14:00 gives a reminder at 14:05. It is not
        // marked for rescheduling, unlike the regular ones.
        Send(_comeBack.at(*type), _manager->LocalNow().AddSeconds(_comeBackSeconds), *type, false);
    }

    void NotificationService::OnForegrounding()
    {
        // A return to the app with no last notification logs nothing; one without a type is still
        // logged.
        if (auto opened = _manager->GetLastNotification())
            _analytics->LogEvent(NotificationOpenedEvent(opened->Type().value_or("")));
    }

    void NotificationService::AccessRequestFinished(bool granted)
    {
        using Action = NotificationPermissionEvent::ActionType;
        _analytics->LogEvent(NotificationPermissionEvent(granted ? Action::Allowed : Action::NotAllowed));
    }
}
