// The reminders' files from the disk, parsed from memory: any bytes either read or are found
// damaged, nothing else escapes; what reads, written, read and written again gives equal bytes.
#include "platform/log/Log.h"
#include "platform/sdk/ByteRecord.h"
#include "platform/sdk/NotificationCenterStandIn.h"
#include "services/AndroidNotificationsPlatform.h"
#include "services/DefaultSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace Korvane::Orlath::Notifications;

namespace
{
    // Gives the one platform that every input is parsed against. The statics are built on the
    // first call in the order written, because the device takes the clock and zone and the
    // platform takes the device; they are destroyed in reverse, so none outlives what it was
    // given.
    AndroidNotificationsPlatform& Android()
    {
        static const Platform::FixedWallClock clock(Platform::DateTime{});
        static const Platform::FixedTimeZone zone;
        // No store is ever written there: nothing is handed to it.
        static Platform::NotificationCenterStandIn device(
            std::filesystem::temp_directory_path() / ("numbers-fuzz-notifications-" + std::to_string(::getpid())),
            clock, zone, std::nullopt);
        static AndroidNotificationsPlatform platform(device);
        return platform;
    }

    // Turns what Parse returns into the list of shared pointers that Format takes, making a new
    // PendingNotification from each entry and keeping the order.
    std::vector<std::shared_ptr<PendingNotification>> Pending(
        const IPendingNotificationsSerializer::Notifications& read)
    {
        std::vector<std::shared_ptr<PendingNotification>> pending;
        for (const auto& n : read)
            pending.push_back(std::make_shared<PendingNotification>(n));
        return pending;
    }
}

// The same bytes go to both file formats. Each has its own try block, so bytes the first finds
// damaged are still given to the second.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Platform::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try
    {
        // The first written text is compared with the second, not with the input, since the input
        // may hold the same values in a form the writer would not choose.
        const std::string once = DefaultSerializer::Format(Pending(DefaultSerializer::Parse(bytes, Android())));
        const std::string twice = DefaultSerializer::Format(Pending(DefaultSerializer::Parse(once, Android())));
        if (once != twice)
            std::abort();
    }
    catch (const Platform::ByteRecordDamaged&)
    {
    }
    try
    {
        using Platform::NotificationCenterStandIn;
        const std::string once = NotificationCenterStandIn::Format(NotificationCenterStandIn::Parse(bytes));
        if (NotificationCenterStandIn::Format(NotificationCenterStandIn::Parse(once)) != once)
            std::abort();
    }
    catch (const Platform::ByteRecordDamaged&)
    {
    }
    return 0;
}
