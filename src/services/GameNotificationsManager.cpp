#include "services/GameNotificationsManager.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ResourceStore.h"
#include "platform/sdk/NotificationCenterStandIn.h"
#include "services/AndroidNotificationsPlatform.h"
#include "services/DefaultSerializer.h"
#include "utilities/Exceptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Korvane::Orlath::Notifications
{
    namespace
    {
        using Korvane::Utilities::InvalidOperationException;

        // "yyMMddHHmmssffffff"
        std::string TimeText(Platform::DateTime time)
        {
            char text[24];
            std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d%06lld", time.Year() % 100, time.Month(),
                          time.Day(), time.Hour(), time.Minute(), time.Second(),
                          static_cast<long long>(time.Ticks % Platform::DateTime::TicksPerSecond / 10));
            return text;
        }

        // FNV-1a.
        std::int32_t Hash(std::string_view text)
        {
            std::uint32_t hash = 2166136261u;
            for (const char c : text)
                hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
            return static_cast<std::int32_t>(hash);
        }

        bool DeliversFirst(const std::optional<Platform::DateTime>& a, const std::optional<Platform::DateTime>& b)
        {
            // Items without a delivery time go last.
            return a && (!b || *a < *b);
        }
    }

    GameNotificationsManager::GameNotificationsManager()
        : _clock(&Platform::SystemClock()), _zone(&Platform::SystemZone())
    {
    }

    GameNotificationsManager::~GameNotificationsManager() = default;

    void GameNotificationsManager::SetTime(const Platform::IWallClock& clock, const Platform::ITimeZone& zone)
    {
        _clock = &clock;
        _zone = &zone;
    }

    void GameNotificationsManager::SetSerializer(std::unique_ptr<IPendingNotificationsSerializer> serializer)
    {
        _serializer = std::move(serializer);
    }

    Platform::DateTime GameNotificationsManager::LocalNow() const
    {
        return _zone->ToLocal(_clock->UtcNow());
    }

    void GameNotificationsManager::RequireInitialized() const
    {
        if (!_initialized)
            throw InvalidOperationException("Must call Initialize() first.");
    }

    void GameNotificationsManager::Initialize(const std::vector<GameNotificationChannel>& channels)
    {
        if (_initialized)
            throw InvalidOperationException("NotificationsManager already initialized.");
        _initialized = true;
        const auto dataFolder = Root().Resolve<Platform::Application>().PersistentDataPath();
        if (_center == nullptr)
        {
            _ownCenter = std::make_unique<Platform::NotificationCenterStandIn>(dataFolder, *_clock, *_zone);
            _center = _ownCenter.get();
        }
        auto platform = std::make_unique<AndroidNotificationsPlatform>(*_center);
        for (const auto& channel : channels)
        {
            if (platform->DefaultChannelId.empty())
                platform->DefaultChannelId = channel.Id;
            Platform::DeviceNotificationChannel device;
            device.Id = channel.Id;
            device.Name = channel.Name;
            device.Description = channel.Description;
            device.Importance = static_cast<int>(channel.Style);
            device.CanBypassDnd = channel.HighPriority;
            device.CanShowBadge = channel.ShowsBadge;
            device.EnableLights = channel.ShowLights;
            device.EnableVibration = channel.Vibrates;
            if (channel.VibrationPattern)
                device.VibrationPattern.emplace(channel.VibrationPattern->begin(), channel.VibrationPattern->end());
            device.LockScreenVisibility = static_cast<int>(channel.Privacy);
            _center->RegisterNotificationChannel(device);
        }
        _platform = std::move(platform);
        _pending.clear();
        _received = _platform->OnNotificationReceived.Subscribe(
            [this](const std::shared_ptr<IGameNotification>& delivered) { Received(delivered); });
        if (!_serializer)
            _serializer = std::make_unique<DefaultSerializer>(dataFolder / DefaultFilename);
        Foregrounding();
    }

    Platform::Task<> GameNotificationsManager::RequestAccess()
    {
        if (!_platform)
            return Platform::CompletedTask();
        return _platform->RequestAccess();
    }

    std::shared_ptr<IGameNotification> GameNotificationsManager::CreateNotification()
    {
        RequireInitialized();
        return _platform ? _platform->CreateNotification() : nullptr;
    }

    std::shared_ptr<PendingNotification> GameNotificationsManager::ScheduleNotification(
        const std::shared_ptr<IGameNotification>& notification)
    {
        RequireInitialized();
        if (!notification || !_platform)
            return nullptr;
        const auto delivery = notification->DeliveryTime();
        bool handedOver = false;
        if (!HasFlag(_mode, OperatingMode::Queue) || !delivery)
        {
            if (delivery && *delivery > LocalNow())
            {
                _platform->ScheduleNotification(notification);
                handedOver = true;
            }
        }
        if (!handedOver && !notification->Id())
            notification->SetId(QueuedId());
        auto pending = std::make_shared<PendingNotification>(notification);
        _pending.push_back(pending);
        return pending;
    }

    std::int32_t GameNotificationsManager::QueuedId() const
    {
        // Notifications made within one clock reading hash alike: the next free id serves.
        const std::int32_t hash = Hash(TimeText(LocalNow()));
        std::int32_t id = hash == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                                           : std::abs(hash);
        auto taken = [&](std::int32_t candidate) {
            return std::any_of(_pending.begin(), _pending.end(),
                               [&](const auto& p) { return p->Notification()->Id() == candidate; });
        };
        while (taken(id))
            id = id == std::numeric_limits<std::int32_t>::max() ? 0 : id + 1;
        return id;
    }

    void GameNotificationsManager::CancelAllNotifications()
    {
        RequireInitialized();
        if (_platform)
            _platform->CancelAllScheduledNotifications();
        _pending.clear();
    }

    std::shared_ptr<IGameNotification> GameNotificationsManager::GetLastNotification()
    {
        RequireInitialized();
        return _platform ? _platform->GetLastNotification() : nullptr;
    }

    void GameNotificationsManager::Update()
    {
        if (_pending.empty() || !HasFlag(_mode, OperatingMode::Queue))
            return;
        const auto now = LocalNow();
        for (auto i = _pending.size(); i-- > 0;)
        {
            const auto delivery = _pending[i]->Notification()->DeliveryTime();
            if (delivery && *delivery < now)
            {
                auto expired = _pending[i];
                _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
                OnLocalNotificationExpired.Raise(expired);
            }
        }
    }

    void GameNotificationsManager::OnApplicationFocus(bool hasFocus)
    {
        if (!_initialized || !_platform)
            return;
        if (hasFocus)
        {
            _inForeground = true;
            Foregrounding();
        }
        else
        {
            Backgrounding();
        }
    }

    void GameNotificationsManager::Backgrounding()
    {
        _inForeground = false;
        _platform->OnBackground();
        if (HasFlag(_mode, OperatingMode::Queue))
        {
            const auto soonest = LocalNow().AddSeconds(MinimumNotificationSeconds);
            for (auto i = _pending.size(); i-- > 0;)
            {
                const auto& n = *_pending[i]->Notification();
                if (!n.Scheduled() && n.DeliveryTime() && *n.DeliveryTime() < soonest)
                    _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
            }
            const bool badged = std::any_of(_pending.begin(), _pending.end(),
                                            [](const auto& p) { return p->Notification()->BadgeNumber().has_value(); });
            const bool numbering = !badged && _autoBadging;
            if (numbering)
            {
                std::stable_sort(_pending.begin(), _pending.end(), [](const auto& a, const auto& b) {
                    return DeliversFirst(a->Notification()->DeliveryTime(), b->Notification()->DeliveryTime());
                });
                std::int32_t badge = 1;
                for (const auto& p : _pending)
                    if (p->Notification()->DeliveryTime() && !p->Notification()->Scheduled())
                        p->Notification()->SetBadgeNumber(badge++);
            }
            for (auto i = _pending.size(); i-- > 0;)
                if (!_pending[i]->Notification()->Scheduled())
                    _platform->ScheduleNotification(_pending[i]->Notification());
            if (numbering)
                for (const auto& p : _pending)
                    if (p->Notification()->DeliveryTime())
                        p->Notification()->SetBadgeNumber(std::nullopt);
        }

        std::vector<std::shared_ptr<PendingNotification>> kept;
        const bool clear = HasFlag(_mode, OperatingMode::ClearOnForegrounding);
        const bool reschedule = HasFlag(_mode, OperatingMode::RescheduleAfterClearing);
        for (const auto& p : _pending)
        {
            const auto& n = *p->Notification();
            if (!clear ? n.Scheduled() : reschedule && p->Reschedule && n.Scheduled() && n.DeliveryTime())
                kept.push_back(p);
        }
        if (_serializer)
            _serializer->Serialize(kept);
        OnBackgrounding.Raise();
    }

    void GameNotificationsManager::Foregrounding()
    {
        OnForegrounding.Raise();
        _pending.clear();
        _platform->OnForeground();
        auto loaded = _serializer ? _serializer->Deserialize(*_platform) : std::nullopt;
        const auto now = LocalNow();
        auto future = [&](const std::shared_ptr<IGameNotification>& n) {
            return n->DeliveryTime() && *n->DeliveryTime() > now;
        };
        if (!HasFlag(_mode, OperatingMode::ClearOnForegrounding))
        {
            if (loaded)
                for (const auto& n : *loaded)
                    if (future(n))
                        _pending.push_back(std::make_shared<PendingNotification>(n));
            return;
        }
        _platform->CancelAllScheduledNotifications();
        if (HasFlag(_mode, OperatingMode::RescheduleAfterClearing) && loaded)
            for (const auto& n : *loaded)
                if (future(n))
                    if (auto p = ScheduleNotification(n))
                        p->Reschedule = true;
    }

    void GameNotificationsManager::Received(const std::shared_ptr<IGameNotification>& delivered)
    {
        if (!_inForeground)
            return;
        const auto id = delivered->Id();
        const auto match = std::find_if(_pending.begin(), _pending.end(),
                                        [&](const auto& p) { return p->Notification()->Id() == id; });
        if (match == _pending.end())
            return;
        auto pending = *match;
        _pending.erase(match);
        OnLocalNotificationDelivered.Raise(pending);
    }

    void GameNotificationsManager::OnDestroy()
    {
        _received.Dispose();
        _platform.reset();
        if (_ownCenter)
            _center = nullptr;
        _ownCenter.reset();
        _inForeground = false;
    }
}
