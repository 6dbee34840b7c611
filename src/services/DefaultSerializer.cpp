/*
 * Saves pending notifications as one compact binary record file and rebuilds them through the
 * notification platform. Serialize formats the whole list in memory before writing it, and
 * Deserialize hands the file's bytes to Parse. Format and Parse must read and write the same
 * fields in the same order, because the bytes carry no field names.
 */
#include "services/DefaultSerializer.h"

#include "platform/storage/AtomicFile.h"
#include "platform/sdk/ByteRecord.h"
#include "services/IGameNotificationsPlatform.h"

namespace Korvane::Orlath::Notifications
{
    namespace
    {
        // The two presence bytes, four empty texts and the ticks.
        constexpr std::size_t SmallestRecord = 1 + 4 + 1 + 8;
    }

    std::string DefaultSerializer::Format(const std::vector<std::shared_ptr<PendingNotification>>& notifications)
    {
        Platform::ByteWriter out;
        out.Byte(Version);
        out.Int32(static_cast<std::int32_t>(notifications.size()));
        for (const auto& pending : notifications)
        {
            const IGameNotification& n = *pending->Notification();
            const auto id = n.Id();
            // A presence byte keeps a missing id distinct from an id of 0; the number follows only
            // after a 1.
            out.Byte(id ? 1 : 0);
            if (id)
                out.Int32(*id);
            // Texts have no presence byte, so a missing title is read back as an empty one.
            out.Text(n.Title().value_or(""));
            out.Text(n.Body().value_or(""));
            out.Text(n.Subtitle().value_or(""));
            out.Text(n.Group().value_or(""));
            const auto badge = n.BadgeNumber();
            out.Byte(badge ? 1 : 0);
            if (badge)
                out.Int32(*badge);
            // A missing delivery time is stored as the default DateTime, and Parse sets it like
            // any other.
            out.Int64(n.DeliveryTime().value_or(Platform::DateTime{}).Ticks);
        }
        return out.Bytes();
    }

    IPendingNotificationsSerializer::Notifications DefaultSerializer::Parse(std::string_view bytes,
                                                                            IGameNotificationsPlatform& platform)
    {
        Platform::ByteReader in(bytes);
        in.Byte();
        const std::int32_t count = in.Count(SmallestRecord);
        Notifications notifications;
        notifications.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            auto n = platform.CreateNotification();
            if (in.Flag())
                n->SetId(in.Int32());
            n->SetTitle(in.Text());
            n->SetBody(in.Text());
            n->SetSubtitle(in.Text());
            n->SetGroup(in.Text());
            if (in.Flag())
                n->SetBadgeNumber(in.Int32());
            const std::int64_t ticks = in.Int64();
            // Checked before a DateTime is made from the number, so ticks outside 0 to MaxTicks
            // count as damage.
            if (ticks < 0 || ticks > Platform::DateTime::MaxTicks)
                throw Platform::ByteRecordDamaged("a delivery time of " + std::to_string(ticks) + " ticks");
            n->SetDeliveryTime(Platform::DateTime{ticks});
            notifications.push_back(std::move(n));
        }
        // Bytes left over mean that the count and the records disagree, so the whole file is
        // refused rather than partly used.
        if (in.Left() != 0)
            throw Platform::ByteRecordDamaged(std::to_string(in.Left()) + " bytes after the last record");
        return notifications;
    }

    void DefaultSerializer::Serialize(const std::vector<std::shared_ptr<PendingNotification>>& notifications)
    {
        Platform::AtomicFile::Write(_filename, Format(notifications));
    }

    std::optional<IPendingNotificationsSerializer::Notifications> DefaultSerializer::Deserialize(
        IGameNotificationsPlatform& platform)
    {
        return Platform::ReadRecordFile(_filename, MaxFileSize,
                                        [&](std::string_view bytes) { return Parse(bytes, platform); });
    }
}
