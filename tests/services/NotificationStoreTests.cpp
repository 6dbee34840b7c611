#include "platform/storage/AtomicFile.h"
#include "platform/sdk/ByteRecord.h"
#include "platform/sdk/NotificationCenterStandIn.h"
#include "services/AndroidGameNotification.h"
#include "services/AndroidNotificationsPlatform.h"
#include "services/DefaultSerializer.h"
#include "utilities/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Korvane::Orlath::Notifications;
using Platform::DateTime;

namespace
{
    namespace fs = std::filesystem;

    // A folder of its own and the Android platform over a device stand-in that holds nothing.
    struct Store : ::testing::Test
    {
        // The process id keeps test programs running side by side out of each other's folder.
        fs::path folder = fs::temp_directory_path() / ("numbers-notification-store-" + std::to_string(::getpid()));
        Platform::FixedWallClock clock{DateTime::FromParts(2026, 12, 18, 12)};
        Platform::FixedTimeZone zone;
        // Takes the folder, clock and zone above it, and the platform takes the device, so these
        // members have to stay in this order.
        Platform::NotificationCenterStandIn device{folder, clock, zone, std::nullopt};
        AndroidNotificationsPlatform platform{device};

        // CreateNotification gives this channel to each new notification as its group; a test that
        // wants no group has to clear it.
        Store() { platform.DefaultChannelId = "game_channel0"; }
        ~Store() override
        {
            // The device is destroyed only after this body, when the folder is already gone, so
            // what it has to write is written now.
            device.Flush();
            fs::remove_all(folder);
        }

        std::shared_ptr<PendingNotification> Pending(std::shared_ptr<IGameNotification> n)
        {
            return std::make_shared<PendingNotification>(std::move(n));
        }

        void WriteBytes(const fs::path& path, const std::string& bytes)
        {
            fs::create_directories(path.parent_path());
            // The stream is a temporary and closes at the end of the statement, so the bytes are
            // in the file when this returns.
            std::ofstream(path, std::ios::binary) << bytes;
        }
    };

    std::string Hex(const std::string& bytes)
    {
        static const char* digits = "0123456789abcdef";
        std::string text;
        // Unsigned, because a plain char may be negative from 0x80 up and would then index before
        // the digits.
        for (unsigned char c : bytes)
            text += std::string{digits[c >> 4], digits[c & 15], ' '};
        return text;
    }

    const DateTime Friday = DateTime::FromParts(2026, 12, 18, 9, 3);
    // 2026-12-18 09:03 as little-endian ticks.
    std::string FridayTicks()
    {
        Platform::ByteWriter out;
        out.Int64(Friday.Ticks);
        return out.Bytes();
    }
}

TEST_F(Store, ARecordWithoutIdOrBadgeAndWithFourEmptyTextsIsNineteenBytes)
{
    auto n = std::make_shared<AndroidGameNotification>(std::string());
    n->SetGroup(std::nullopt);
    n->SetDeliveryTime(Friday);

    const std::string bytes = DefaultSerializer::Format({Pending(n)});

    // A zero byte and four bytes of count make 5, the missing id 1, the four empty texts 4 and the
    // missing badge 1; with 8 bytes of ticks that is 19.
    EXPECT_EQ(Hex(bytes), Hex(std::string("\0\1\0\0\0\0\0\0\0\0\0", 11) + FridayTicks()));
    EXPECT_EQ(bytes.size(), 19u);
}

TEST_F(Store, IdBadgeAndALongTitleAreWrittenAsTheFormatLaysThemOut)
{
    auto n = platform.CreateNotification();
    n->SetId(-2);
    n->SetTitle(std::string(200, 't'));
    n->SetBody("b");
    n->SetBadgeNumber(0x01020304);
    n->SetDeliveryTime(Friday);

    const std::string bytes = DefaultSerializer::Format({Pending(n)});

    // An id or badge is a 1 followed by four bytes, lowest first, so -2 becomes fe ff ff ff. A
    // text has its length in front, seven bits to a byte: 200 is 72 + 128, written as c8 01. The
    // empty text between body and group is a single zero byte.
    const std::string expected = std::string("\0\1\0\0\0", 5) + "\1\xfe\xff\xff\xff" + "\xc8\x01" +
                                 std::string(200, 't') + "\1b" + std::string("\0", 1) + "\x0dgame_channel0" +
                                 "\1\x04\x03\x02\x01" + FridayTicks();
    EXPECT_EQ(Hex(bytes), Hex(expected));
}

TEST_F(Store, ReadingBackGivesEmptyTextsForNoneAndKeepsNeitherDataNorIcons)
{
    auto kept = platform.CreateNotification();
    kept->SetId(7);
    kept->SetTitle("Good morning!");
    kept->SetGroup(std::nullopt);
    kept->SetBadgeNumber(3);
    kept->SetData("Morning");
    kept->SetSmallIcon("icon_small");
    kept->SetLargeIcon("icon_large");
    kept->SetDeliveryTime(Friday);
    auto bare = platform.CreateNotification();
    bare->SetDeliveryTime(Friday.AddDays(1));

    // Data and icons aren't part of a record, so they can't come back. The second notification has
    // no id and no badge, which must stay absent and not turn into 0.
    const auto read = DefaultSerializer::Parse(DefaultSerializer::Format({Pending(kept), Pending(bare)}), platform);

    ASSERT_EQ(read.size(), 2u);
    const IGameNotification& a = *read[0];
    EXPECT_EQ(a.Id(), 7);
    EXPECT_EQ(a.Title(), "Good morning!");
    EXPECT_EQ(a.Body(), "");
    EXPECT_EQ(a.Group(), "") << "a group that was none reads back empty";
    EXPECT_EQ(a.BadgeNumber(), 3);
    EXPECT_EQ(a.DeliveryTime(), Friday);
    EXPECT_EQ(a.Data(), "");
    EXPECT_EQ(a.SmallIcon(), "");
    EXPECT_EQ(a.LargeIcon(), "");
    EXPECT_FALSE(a.Scheduled());
    const IGameNotification& b = *read[1];
    EXPECT_EQ(b.Id(), std::nullopt);
    EXPECT_EQ(b.BadgeNumber(), std::nullopt);
    EXPECT_EQ(b.Group(), "game_channel0");
    EXPECT_EQ(b.DeliveryTime(), Friday.AddDays(1));
}

TEST_F(Store, EveryCutAndRandomBytesReadAsDamageNeverAsSomethingElse)
{
    auto n = platform.CreateNotification();
    n->SetId(4);
    // At 130 characters the length takes two bytes, so one of the cuts below falls inside it.
    n->SetTitle(std::string(130, 'x'));
    n->SetBadgeNumber(1);
    n->SetDeliveryTime(Friday);
    const std::string whole = DefaultSerializer::Format({Pending(n), Pending(platform.CreateNotification())});

    // Stops one byte short of the whole. Cut 0 is an empty text, which is damage as well and not
    // an empty store.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_THROW(DefaultSerializer::Parse(whole.substr(0, cut), platform), Platform::ByteRecordDamaged) << cut;

    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    Korvane::Utilities::Random random(36);
    for (int i = 0; i < 2000; ++i)
    {
        std::string bytes(static_cast<std::size_t>(random.Next(64)), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random.Next(256));
        // A count past the bytes left must not reserve or loop on it.
        if (bytes.size() > 5 && i % 2 == 0)
            bytes[4] = '\x7f';
        // Random bytes may happen to parse, and that is fine; an exception of another type isn't
        // caught and fails the test.
        try
        {
            DefaultSerializer::Parse(bytes, platform);
        }
        catch (const Platform::ByteRecordDamaged&)
        {
        }
    }
}

TEST_F(Store, ADamagedFileIsKeptAsideAndReadAsNone)
{
    struct Case
    {
        const char* Name;
        std::string Bytes;
    };
    // Each row breaks one rule: two of the eight tick bytes, a count of -1, a time no DateTime can
    // hold, a count of 0 with a byte left over, and one byte more than MaxFileSize.
    const std::vector<Case> cases = {
        {"cut in the ticks", std::string("\0\1\0\0\0\0\0\0\0\0\0\1\2", 13)},
        {"a negative count", std::string("\0\xff\xff\xff\xff", 5)},
        {"ticks past the year 9999", std::string("\0\1\0\0\0\0\0\0\0\0\0", 11) + std::string(8, '\x7f')},
        {"bytes after the last record", std::string("\0\0\0\0\0\0", 6)},
        {"larger than any store", std::string(DefaultSerializer::MaxFileSize + 1, '\0')},
    };
    for (const auto& c : cases)
    {
        const fs::path file = folder / "notifications.bin";
        // Clears away the .corrupt file of the case before, which would otherwise satisfy the last
        // check.
        fs::remove_all(folder);
        WriteBytes(file, c.Bytes);
        DefaultSerializer serializer(file);

        EXPECT_EQ(serializer.Deserialize(platform), std::nullopt) << c.Name;
        EXPECT_FALSE(fs::exists(file)) << c.Name;
        EXPECT_TRUE(fs::exists(folder / "notifications.bin.corrupt")) << c.Name;
    }
}

TEST_F(Store, WritingReplacesTheFileWhole)
{
    const fs::path file = folder / "notifications.bin";
    DefaultSerializer serializer(file);
    EXPECT_EQ(serializer.Deserialize(platform), std::nullopt) << "no file yet";

    auto n = platform.CreateNotification();
    n->SetDeliveryTime(Friday);
    // Two records, then none: the five bytes checked below show that nothing of the longer file is
    // left behind.
    serializer.Serialize({Pending(n), Pending(n)});
    serializer.Serialize({});

    EXPECT_EQ(Hex(Platform::AtomicFile::Read(file).value_or("")), Hex(std::string("\0\0\0\0\0", 5)));
    // An empty store has a value with no records in it, unlike the missing file above, which gives
    // nullopt.
    ASSERT_TRUE(serializer.Deserialize(platform).has_value());
    EXPECT_TRUE(serializer.Deserialize(platform)->empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(Store, TheDeviceKeepsWhatItHoldsAcrossRunsAndSetsADamagedStoreAside)
{
    device.RegisterNotificationChannel({"game_channel0", "Default Channel", "Notifications"});
    auto n = platform.CreateNotification();
    n->SetTitle("Time for a puzzle");
    n->SetData("Morning");
    // Friday 09:03 is already past on a clock that stands at noon, so whole days are added to keep
    // both reminders ahead of it.
    n->SetDeliveryTime(Friday.AddDays(1));
    platform.ScheduleNotification(n);
    auto fixed = platform.CreateNotification();
    fixed->SetId(40);
    fixed->SetDeliveryTime(Friday.AddDays(2));
    platform.ScheduleNotification(fixed);
    // Puts the store on disk while this device is still alive, so that a second one can read the
    // same folder.
    device.Flush();

    // No id was set on n, so scheduling has filled one in; passing it here makes this run one that
    // was opened from n.
    Platform::NotificationCenterStandIn again(folder, clock, zone, *n->Id());
    EXPECT_EQ(again.Scheduled(), device.Scheduled());
    const auto opened = again.GetLastNotificationIntent();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->Notification.IntentData, "Morning");
    EXPECT_EQ(again.GetLastNotificationIntent(), std::nullopt) << "reported once";

    const std::string bytes = Platform::AtomicFile::Read(device.StorePath()).value_or("");
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_THROW(Platform::NotificationCenterStandIn::Parse(bytes.substr(0, cut)), Platform::ByteRecordDamaged)
            << cut;
    // A single missing byte at the end is enough for the whole store to be set aside, and the
    // device then starts with nothing.
    WriteBytes(device.StorePath(), bytes.substr(0, bytes.size() - 1));
    Platform::NotificationCenterStandIn damaged(folder, clock, zone, std::nullopt);
    EXPECT_TRUE(damaged.Scheduled().empty());
    EXPECT_TRUE(fs::exists(device.StorePath().string() + ".corrupt"));
}
