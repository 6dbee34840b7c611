#pragma once

#include "services/IPendingNotificationsSerializer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Korvane::Orlath::Notifications
{
    // "notifications.bin": a version byte, a 32-bit count, then per notification its id and
    // badge (each after a presence byte), title, body, subtitle and group as length-prefixed
    // texts, and the delivery time as local ticks. Data, icons and flags are not kept. The file
    // is written atomically; one that cannot be read is kept aside and read as none.
    class DefaultSerializer final : public IPendingNotificationsSerializer
    {
    public:
        static constexpr std::uint8_t Version = 0;
        // Far above a month of reminders; a larger file is damage.
        static constexpr std::uintmax_t MaxFileSize = 1 << 20;

        explicit DefaultSerializer(std::filesystem::path filename) : _filename(std::move(filename)) {}

        const std::filesystem::path& Filename() const { return _filename; }

        void Serialize(const std::vector<std::shared_ptr<PendingNotification>>& notifications) override;
        std::optional<Notifications> Deserialize(IGameNotificationsPlatform& platform) override;

        // The file's bytes, and back; Parse throws Platform::ByteRecordDamaged.
        static std::string Format(const std::vector<std::shared_ptr<PendingNotification>>& notifications);
        static Notifications Parse(std::string_view bytes, IGameNotificationsPlatform& platform);

    private:
        std::filesystem::path _filename;
    };
}
