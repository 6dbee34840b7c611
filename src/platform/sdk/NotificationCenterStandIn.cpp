/*
 * Keeps scheduled notifications in memory, mirrors them to a binary file and moves those that come
 * due to the displayed list. The constructor loads the file and, under a scheduler, starts Watch,
 * which runs DeliverDue and then Flush after each frame's wait. Changes to the held list set
 * _dirty, and Flush writes the whole list only when it is set, so many changes in one frame cost
 * one write. Channels and displayed notifications live in memory only.
 */
#include "platform/sdk/NotificationCenterStandIn.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/async/Scheduler.h"
#include "platform/storage/AtomicFile.h"
#include "platform/log/Log.h"
#include "platform/sdk/ByteRecord.h"
#include "platform/sdk/LocalSettings.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace Platform
{
    namespace
    {
        // Parse refuses any other number, so a change to the record layout in Format needs a new
        // one here.
        constexpr std::uint8_t StoreVersion = 1;
        // Id, the number and the fire time, a flag and six length bytes.
        constexpr std::size_t SmallestRecord = 4 + 4 + 8 + 1 + 6;

        std::string Tagged(const std::string& message)
        {
            return Log::Tagged({"Notifications"}, message);
        }

        std::optional<std::int32_t> OpenedIdSetting()
        {
            const auto text = LocalSettings::Current().Get(NotificationCenterStandIn::OpenedSetting);
            if (!text || text->empty())
                return std::nullopt;
            std::int32_t id = 0;
            const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), id);
            // The whole text must be a number that fits: "12" gives 12, while "12a", "+12" and
            // "99999999999" are logged and count as no id.
            if (error != std::errc() || end != text->data() + text->size())
            {
                Log::Error(Tagged(std::string("The setting ") + NotificationCenterStandIn::OpenedSetting +
                                  " is not a notification id"));
                return std::nullopt;
            }
            return id;
        }
    }

    NotificationCenterStandIn::NotificationCenterStandIn(std::filesystem::path folder, const IWallClock& clock,
                                                         const ITimeZone& zone)
        : NotificationCenterStandIn(std::move(folder), clock, zone, OpenedIdSetting())
    {
    }

    // The clock and the zone are kept by reference and must outlive this object.
    NotificationCenterStandIn::NotificationCenterStandIn(std::filesystem::path folder, const IWallClock& clock,
                                                         const ITimeZone& zone, std::optional<std::int32_t> openedId)
        : _path(std::move(folder) / FileName), _clock(clock), _zone(zone)
    {
        if (auto held = ReadRecordFile(_path, MaxFileSize, &NotificationCenterStandIn::Parse))
            _scheduled = std::move(*held);
        if (openedId)
        {
            const auto held = std::find_if(_scheduled.begin(), _scheduled.end(),
                                           [&](const auto& intent) { return intent.Id == *openedId; });
            // This is a copy: the notification stays scheduled and is still delivered when due,
            // and cancelling it later does not change what GetLastNotificationIntent reports.
            if (held != _scheduled.end())
                _opened = *held;
            else
                Log::Warning(Tagged("No held notification has the id " + std::to_string(*openedId)));
        }
        // Without a scheduler no watch starts, and due notifications move only when DeliverDue is
        // called directly.
        if (Scheduler::Current() != nullptr)
            Watch(_lifetime.OwnerToken()).Forget();
    }

    NotificationCenterStandIn::~NotificationCenterStandIn()
    {
        // The watch is cancelled first so that it can't resume on a destroyed object; the flush
        // then saves changes made since the last frame.
        _lifetime.CancelOwned();
        Flush();
    }

    void NotificationCenterStandIn::RegisterNotificationChannel(const DeviceNotificationChannel& channel)
    {
        const auto same =
            std::find_if(_channels.begin(), _channels.end(), [&](const auto& c) { return c.Id == channel.Id; });
        if (same != _channels.end())
            *same = channel;
        else
            _channels.push_back(channel);
    }

    std::int32_t NotificationCenterStandIn::SendNotification(const DeviceNotification& notification,
                                                             const std::string& channel)
    {
        // The lowest id above every held one; after the largest, the lowest free one.
        std::int32_t id = 1;
        // Adding one to INT32_MAX would overflow, so that id is kept as it is and the loop below
        // wraps to 1. With 3 and 7 held the result is 8; with 1, 2 and INT32_MAX held it tries
        // INT32_MAX, 1 and 2, then settles on 3.
        for (const auto& held : _scheduled)
            id = std::max(id, held.Id == INT32_MAX ? held.Id : held.Id + 1);
        for (bool taken = true; taken;)
        {
            taken = std::any_of(_scheduled.begin(), _scheduled.end(), [&](const auto& held) { return held.Id == id; });
            if (taken)
                id = id == INT32_MAX ? 1 : id + 1;
        }
        Hold({id, channel, notification});
        return id;
    }

    void NotificationCenterStandIn::SendNotificationWithExplicitID(const DeviceNotification& notification,
                                                                   const std::string& channel, std::int32_t id)
    {
        // The replacement goes to the end of the list, so it also loses its place in the delivery
        // order. Hold marks the list as changed.
        std::erase_if(_scheduled, [&](const auto& held) { return held.Id == id; });
        Hold({id, channel, notification});
    }

    void NotificationCenterStandIn::Hold(DeviceNotificationIntent intent)
    {
        // An unknown channel only causes a warning; the notification is held all the same.
        if (std::none_of(_channels.begin(), _channels.end(), [&](const auto& c) { return c.Id == intent.Channel; }))
            Log::Warning(Tagged("Notification " + std::to_string(intent.Id) + " is on the unregistered channel \"" +
                                intent.Channel + "\""));
        _scheduled.push_back(std::move(intent));
        _dirty = true;
    }

    void NotificationCenterStandIn::CancelScheduledNotification(std::int32_t id)
    {
        // The erase stands first so that it runs even when _dirty is already set, and the old flag
        // is kept so that a miss does not drop an unsaved change.
        _dirty = std::erase_if(_scheduled, [&](const auto& held) { return held.Id == id; }) > 0 || _dirty;
    }

    void NotificationCenterStandIn::CancelDisplayedNotification(std::int32_t id)
    {
        // An id can be used again once its notification has left the held list, so several
        // displayed entries may share it; all of them go.
        std::erase_if(_displayed, [&](const auto& shown) { return shown.Id == id; });
    }

    void NotificationCenterStandIn::CancelAllScheduledNotifications()
    {
        // This has to look at the list before it is cleared; clearing an empty list causes no
        // write.
        _dirty = _dirty || !_scheduled.empty();
        _scheduled.clear();
    }

    std::optional<DeviceNotificationIntent> NotificationCenterStandIn::GetLastNotificationIntent()
    {
        // The exchange empties _opened, so a second call returns nothing.
        return std::exchange(_opened, std::nullopt);
    }

    void NotificationCenterStandIn::DeliverDue()
    {
        // Fire times are local wall-clock time, so the UTC clock is converted before comparing. A
        // fire time equal to now counts as due.
        const DateTime now = _zone.ToLocal(_clock.UtcNow());
        // Due entries are moved out of _scheduled before any handler runs, because a handler may
        // send or cancel notifications and so change that list. One sent from a handler waits for
        // the next call, even if it is already due.
        std::vector<DeviceNotificationIntent> due;
        std::erase_if(_scheduled, [&](const auto& held) {
            if (held.Notification.FireTime > now)
                return false;
            due.push_back(held);
            return true;
        });
        if (due.empty())
            return;
        _dirty = true;
        for (const auto& intent : due)
        {
            Log::Info(Tagged("Delivered " + std::to_string(intent.Id) + " \"" + intent.Notification.Title + "\" at " +
                             now.ToString()));
            // It is on display before the event is raised, so a handler can already cancel it by
            // id.
            _displayed.push_back(intent);
            OnNotificationReceived.Raise(intent);
        }
    }

    void NotificationCenterStandIn::Flush()
    {
        if (!_dirty)
            return;
        // After a failed write _dirty stays set, so the next Flush tries again.
        if (AtomicFile::Write(_path, Format(_scheduled)))
            _dirty = false;
    }

    Task<> NotificationCenterStandIn::Watch(CancellationToken token)
    {
        // Cancelled when the stand-in goes: the wait throws and nothing here runs again.
        while (true)
        {
            // Waiting first means nothing is delivered from inside the constructor, so the owner
            // can subscribe before the first event. Flushing after delivery saves the removals in
            // the same frame.
            co_await NextFrame(token);
            DeliverDue();
            Flush();
        }
    }

    // The order of the fields is the file format: Parse reads them back in exactly this sequence.
    std::string NotificationCenterStandIn::Format(const std::vector<DeviceNotificationIntent>& held)
    {
        ByteWriter out;
        out.Byte(StoreVersion);
        out.Int32(static_cast<std::int32_t>(held.size()));
        for (const auto& intent : held)
        {
            const auto& n = intent.Notification;
            out.Int32(intent.Id);
            out.Text(intent.Channel);
            out.Text(n.Title);
            out.Text(n.Text);
            out.Text(n.SmallIcon);
            out.Text(n.LargeIcon);
            out.Text(n.IntentData);
            out.Int32(n.Number);
            out.Byte(n.ShouldAutoCancel ? 1 : 0);
            out.Int64(n.FireTime.Ticks);
        }
        return out.Bytes();
    }

    std::vector<DeviceNotificationIntent> NotificationCenterStandIn::Parse(std::string_view bytes)
    {
        ByteReader in(bytes);
        if (const auto version = in.Byte(); version != StoreVersion)
            throw ByteRecordDamaged("unknown version " + std::to_string(version));
        const std::int32_t count = in.Count(SmallestRecord);
        std::vector<DeviceNotificationIntent> held;
        held.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            DeviceNotificationIntent intent;
            auto& n = intent.Notification;
            intent.Id = in.Int32();
            intent.Channel = in.Text();
            n.Title = in.Text();
            n.Text = in.Text();
            n.SmallIcon = in.Text();
            n.LargeIcon = in.Text();
            n.IntentData = in.Text();
            n.Number = in.Int32();
            n.ShouldAutoCancel = in.Flag();
            n.FireTime.Ticks = in.Int64();
            // One bad time rejects the whole file, not just its record; 0 and MaxTicks themselves
            // are accepted.
            if (n.FireTime.Ticks < 0 || n.FireTime.Ticks > DateTime::MaxTicks)
                throw ByteRecordDamaged("a fire time of " + std::to_string(n.FireTime.Ticks) + " ticks");
            held.push_back(std::move(intent));
        }
        // Bytes left over mean that the count and the content disagree, so none of the records is
        // accepted.
        if (in.Left() != 0)
            throw ByteRecordDamaged(std::to_string(in.Left()) + " bytes after the last record");
        return held;
    }
}
