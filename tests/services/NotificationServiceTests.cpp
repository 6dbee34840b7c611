#include "ProfileTestSupport.h"

#include "platform/localisation/LocalizationManager.h"
#include "platform/sdk/AnalyticsBackends.h"
#include "platform/sdk/NotificationCenterStandIn.h"
#include "services/AnalyticsService.h"
#include "services/AndroidGameNotification.h"
#include "services/DefaultSerializer.h"
#include "services/GameNotificationsManager.h"
#include "services/GdprService.h"
#include "services/NotificationService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Korvane::Orlath::Notifications;
using Platform::DateTime;
using Platform::DeviceNotificationIntent;

namespace
{
    namespace fs = std::filesystem;

    // The device and its clock outlive the scene, and the data folder goes last of all.
    struct DeviceSide
    {
        // Local time is an hour ahead of universal time.
        Platform::FixedTimeZone zone{3600};
        Platform::FixedWallClock clock{DateTime{}};
        // Empty until Device() is called, because the folder is known only once the root exists
        // and a test may first want to name the notification that was tapped.
        std::optional<Platform::NotificationCenterStandIn> device;
        fs::path folder;

        ~DeviceSide()
        {
            device.reset();
            fs::remove_all(folder);
        }

        // The clock holds universal time: local noon is set as 11:00, and the zone adds the hour
        // back.
        void SetLocalNow(DateTime local) { clock.Set(local.AddSeconds(-3600)); }
    };

    const DateTime FridayNoon = DateTime::FromParts(2026, 12, 18, 12);

    // The root scene with the profile and analytics services, a notifications manager on the
    // device stand-in, and the service over them; the second term pair is always taken.
    struct Notifications : DeviceSide, ProfileTest::ProfileFixture
    {
        Platform::AnalyticsBackends backends;
        Korvane::Orlath::GdprService& gdpr = root.Add<Korvane::Orlath::GdprService>();
        Korvane::Orlath::AnalyticsService& analytics = root.Add<Korvane::Orlath::AnalyticsService>();
        NotificationService& service = root.Add<NotificationService>();
        GameNotificationsManager* manager = nullptr;

        // The service isn't loaded here, so a test can still move the clock, write a store or
        // choose the opened notification before it calls StartService.
        Notifications()
        {
            folder = root.folder;
            root.Bind(backends);
            SetLocalNow(FridayNoon);
            service.SetTermChoice([](int) { return 1; });
        }

        // The first call decides, and later ones leave the device as it is. A test that begins
        // with a tapped notification must therefore call this with the id before Manager or
        // StartService, which would otherwise create the device without one.
        void Device(std::optional<std::int32_t> opened = std::nullopt)
        {
            if (!device)
                device.emplace(folder, clock, zone, opened);
        }

        // Hands the manager its mode, clock and device before anything uses it, but doesn't
        // initialize it. Through StartService that happens while the service loads; a test that
        // uses the manager alone does it itself.
        GameNotificationsManager& Manager(OperatingMode mode)
        {
            Device();
            manager = &root.scene->CreateObject("GameNotificationsManager").AddComponent<GameNotificationsManager>();
            manager->SetMode(mode);
            manager->SetTime(clock, zone);
            manager->SetNotificationCenter(&*device);
            return *manager;
        }

        // Loads the service on a manager in mode; with a saved game of score 0 unless told.
        void StartService(OperatingMode mode, bool savedGame = true)
        {
            // The service is loaded last, once it has its manager and the profile has its saved
            // game, so that the load already sees both.
            service.SetManager(&Manager(mode));
            Start();
            if (savedGame)
                Profile().UpdatePuzzleSate(ProfileTest::PlayedGame(0).State(), std::nullopt);
            root.Load(service);
            // A failed ASSERT returns from this helper only; the calling test carries on after it.
            ASSERT_TRUE(service.IsLoaded());
        }

        void Focus(bool hasFocus)
        {
            // The frame comes after the change, so a caller sees the device and the store as they
            // are once the engine has run with the new focus.
            root.engine.GetInput().Focus(hasFocus);
            root.engine.RunFrame();
        }

        // Gives one text per reminder, such as "2026-12-18 09:03 Morning"; the first 16 characters
        // of the time leave out the seconds. As the year comes first, sorting the texts also sorts
        // them by time, so the front is the earliest reminder and the back the latest.
        std::vector<std::string> Held() const
        {
            std::vector<std::string> held;
            for (const auto& intent : device->Scheduled())
                held.push_back(intent.Notification.FireTime.ToString().substr(0, 16) + " " +
                               intent.Notification.IntentData);
            std::sort(held.begin(), held.end());
            return held;
        }

        std::vector<DeviceNotificationIntent> HeldOf(const std::string& data) const
        {
            std::vector<DeviceNotificationIntent> held;
            for (const auto& intent : device->Scheduled())
                if (intent.Notification.IntentData == data)
                    held.push_back(intent);
            return held;
        }

        // Parses the manager's file with the manager's own platform, so a manager must have been
        // made and initialized. A missing file and a store without records both count as 0, while
        // damaged bytes would throw out of here and fail the test.
        std::size_t StoredRecords() const
        {
            const auto bytes = Platform::AtomicFile::Read(folder / "notifications.bin");
            if (!bytes)
                return 0;
            return DefaultSerializer::Parse(*bytes, *manager->Platform()).size();
        }

        // Joins an event's name to the value of its first parameter, as in
        // "Notification_Opened:Morning"; an event without parameters gives its name alone.
        std::vector<std::string> Sent() const
        {
            std::vector<std::string> names;
            for (const auto& event : backends.Firebase->Recorder().Events())
                names.push_back(event.Name + (event.Parameters.empty() ? "" : ":" + event.Parameters[0].second));
            return names;
        }
    };

    // What a start at LocalStart should leave on the device: the two earliest entries as Held()
    // writes them, the date of the latest one and the number in all.
    struct ScheduleCase
    {
        const char* Name;
        DateTime LocalStart;
        std::vector<std::string> FirstTwo;
        std::string LastDay;
        std::size_t Count;
    };

    // GoogleTest finds this by its name and shows a case by its title when a test fails, in place
    // of the raw bytes of the struct.
    void PrintTo(const ScheduleCase& c, std::ostream* out)
    {
        *out << c.Name;
    }

    struct Schedules : Notifications, ::testing::WithParamInterface<ScheduleCase>
    {
    };
}

TEST_P(Schedules, AMonthOfRemindersReachesTheDeviceFromTheStartDate)
{
    const auto& c = GetParam();
    // The clock has to be set before the load, because the month is counted from the moment the
    // service starts.
    SetLocalNow(c.LocalStart);
    StartService(OperatingMode::ClearOnForegrounding | OperatingMode::RescheduleAfterClearing);

    const auto held = Held();
    // A wrong count ends the test here, so that begin() + 2 and back() below are sure to have
    // entries behind them.
    ASSERT_EQ(held.size(), c.Count);
    EXPECT_EQ(std::vector<std::string>(held.begin(), held.begin() + 2), c.FirstTwo);
    EXPECT_EQ(held.back().substr(0, 10), c.LastDay);
    for (const auto& intent : device->Scheduled())
    {
        // Strictly later: a start at 09:03 sharp already loses that morning's reminder, as the row
        // friday_after_the_morning shows.
        EXPECT_GT(intent.Notification.FireTime, c.LocalStart) << "a time already past never reaches the device";
        EXPECT_EQ(intent.Channel, "game_channel0");
        EXPECT_EQ(intent.Notification.SmallIcon, "icon_small");
        EXPECT_EQ(intent.Notification.LargeIcon, "icon_large");
    }
    EXPECT_EQ(device->Channels().size(), 1u);
    EXPECT_EQ(device->Channels().front().Name, "Default Channel");
    EXPECT_EQ(device->Channels().front().Importance, 4);
}

// Two reminders a day, at 09:03 and 20:03, run from the start date to the same date a month later,
// both days included. From 18 December to 18 January that is 32 days and 64 reminders; a start at
// 09:03 loses one and a start at 21:00 loses two, which leaves 63 and 62. February has no 31st, so
// a start on 31 January ends on the 28th: 29 days, 58 reminders. On a Friday the evening reminder
// is Weekend, on the other days shown Evening.
INSTANTIATE_TEST_SUITE_P(ByStartDate, Schedules,
                         ::testing::Values(ScheduleCase{"friday_morning",
                                                        DateTime::FromParts(2026, 12, 18, 8),
                                                        {"2026-12-18 09:03 Morning", "2026-12-18 20:03 Weekend"},
                                                        "2027-01-18",
                                                        64},
                                           ScheduleCase{"saturday_morning",
                                                        DateTime::FromParts(2026, 12, 19, 8),
                                                        {"2026-12-19 09:03 Morning", "2026-12-19 20:03 Evening"},
                                                        "2027-01-19",
                                                        64},
                                           ScheduleCase{"end_of_january",
                                                        DateTime::FromParts(2027, 1, 31, 0, 30),
                                                        {"2027-01-31 09:03 Morning", "2027-01-31 20:03 Evening"},
                                                        "2027-02-28",
                                                        58},
                                           ScheduleCase{"friday_after_the_morning",
                                                        DateTime::FromParts(2026, 12, 18, 9, 3),
                                                        {"2026-12-18 20:03 Weekend", "2026-12-19 09:03 Morning"},
                                                        "2027-01-18",
                                                        63},
                                           ScheduleCase{"friday_night",
                                                        DateTime::FromParts(2026, 12, 18, 21),
                                                        {"2026-12-19 09:03 Morning", "2026-12-19 20:03 Evening"},
                                                        "2027-01-18",
                                                        62}),
                         [](const auto& row) { return std::string(row.param.Name); });

// One service goes through all the cases in turn while the clock stays at noon, so a come-back
// reminder is due at 12:05 each time. Its kind follows the game saved at the moment the player
// leaves: score 0 gives "Not Started Level" and score 2 "Not Finished Level". Without a saved
// game, or with a delay of 0, there is none.
TEST_F(Notifications, TheComeBackReminderFollowsTheSavedGame)
{
    struct Case
    {
        const char* Name;
        std::function<void(Korvane::Orlath::Profile::UserProfile&)> Save;
        int Seconds;
        std::string Data;
    };
    const std::vector<Case> cases = {
        {"a new game", [](auto& p) { p.UpdatePuzzleSate(ProfileTest::PlayedGame(0).State(), std::nullopt); }, 300,
         "Not Started Level"},
        {"a game in progress", [](auto& p) { p.UpdatePuzzleSate(ProfileTest::PlayedGame(2).State(), std::nullopt); },
         300, "Not Finished Level"},
        {"no saved game", [](auto& p) { p.UpdatePuzzleSate(nullptr, std::nullopt); }, 300, ""},
        {"no delay", [](auto& p) { p.UpdatePuzzleSate(ProfileTest::PlayedGame(0).State(), std::nullopt); }, 0, ""},
    };
    // Starts without a saved game, since each case brings its own.
    StartService(OperatingMode::ClearOnForegrounding | OperatingMode::RescheduleAfterClearing, false);
    for (const auto& c : cases)
    {
        // Delay and saved game have to be set before the focus is lost, because that is when the
        // come-back reminder is made.
        service.SetComeBackSeconds(c.Seconds);
        c.Save(Profile());
        Focus(false);

        std::vector<DeviceNotificationIntent> comeBack;
        // Looks for both kinds, so that a reminder of the wrong kind, or one of each, is caught by
        // the count.
        for (const char* data : {"Not Started Level", "Not Finished Level"})
            for (const auto& intent : HeldOf(data))
                comeBack.push_back(intent);
        if (c.Data.empty())
        {
            EXPECT_TRUE(comeBack.empty()) << c.Name;
        }
        else
        {
            ASSERT_EQ(comeBack.size(), 1u) << c.Name;
            EXPECT_EQ(comeBack[0].Notification.IntentData, c.Data) << c.Name;
            EXPECT_EQ(comeBack[0].Notification.FireTime, FridayNoon.AddSeconds(300)) << c.Name;
            // The fixture's term choice of 1 leads to these two titles; another choice would need
            // other terms here.
            const std::string terms = c.Data == "Not Started Level" ? "local.push.title10" : "local.push.title8";
            EXPECT_EQ(comeBack[0].Notification.Title, Platform::LocalizationManager::GetTranslation(terms)) << c.Name;
        }
        // The 32 days from 18 December to 18 January have 32 mornings, and the one on the first
        // day was over before noon.
        EXPECT_EQ(HeldOf("Morning").size(), 31u) << c.Name << ": the month is made again, without this morning";
        // Coming back clears the device and puts back the month only, so the next case doesn't
        // find this one's come-back reminder.
        Focus(true);
    }
}

namespace
{
    struct ModeCase
    {
        const char* Name;
        OperatingMode Mode;
        // Reminders held after loading, after losing focus and after regaining it; whether the
        // come-back reminder is among them; records stored at the loss of focus.
        std::size_t Loaded, Away, Back;
        bool ComeBackAway, ComeBackBack;
        std::size_t Stored;
    };

    void PrintTo(const ModeCase& c, std::ostream* out)
    {
        *out << c.Name;
    }

    struct Modes : Notifications, ::testing::WithParamInterface<ModeCase>
    {
    };
}

TEST_P(Modes, DecideWhatTheDeviceHoldsWhileThePlayerIsAway)
{
    const auto& c = GetParam();
    // The clock is still at noon on the Friday, so the month has 31 mornings and 32 evenings, 63
    // reminders in all.
    StartService(c.Mode);
    EXPECT_EQ(device->Scheduled().size(), c.Loaded);

    Focus(false);
    EXPECT_EQ(device->Scheduled().size(), c.Away);
    EXPECT_EQ(HeldOf("Not Started Level").size(), c.ComeBackAway ? 1u : 0u);
    // Read while the player is still away, as the Stored column is meant for that moment.
    EXPECT_EQ(StoredRecords(), c.Stored);

    Focus(true);
    EXPECT_EQ(device->Scheduled().size(), c.Back);
    EXPECT_EQ(HeldOf("Not Started Level").size(), c.ComeBackBack ? 1u : 0u);
}

// The come-back reminder makes 64 of the month's 63. Without clearing, all 64 are still there on
// the return; clearing empties the device, and rescheduling then puts back the 63 but not the
// come-back reminder. In the rows with a queue the device is empty at all three moments. The store
// is empty just in the two rows that clear without rescheduling; in the others it has 63 records,
// even where the device holds 64.
INSTANTIATE_TEST_SUITE_P(
    Table, Modes,
    ::testing::Values(
        ModeCase{"no_queue", OperatingMode::NoQueue, 63, 64, 64, true, true, 63},
        ModeCase{"queue", OperatingMode::Queue, 0, 0, 0, false, false, 63},
        ModeCase{"clear", OperatingMode::ClearOnForegrounding, 63, 64, 0, true, false, 0},
        ModeCase{"queue_and_clear", OperatingMode::QueueAndClear, 0, 0, 0, false, false, 0},
        ModeCase{"clear_and_reschedule", OperatingMode::ClearOnForegrounding | OperatingMode::RescheduleAfterClearing,
                 63, 64, 63, true, false, 63},
        ModeCase{"queue_clear_and_reschedule", OperatingMode::QueueClearAndReschedule, 0, 0, 0, false, false, 63}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST_F(Notifications, ADamagedStoreIsKeptAsideAndTheServiceStillLoads)
{
    // After a leading zero byte come four bytes of count, lowest first, so this store announces 64
    // records and ends one byte later. The length is given because the text begins with a zero
    // byte, where a plain C string would stop. The file has to be there before the service starts,
    // as that is when it is read.
    ProfileTest::WriteFile(folder / "notifications.bin", std::string("\0\x40\0\0\0\1", 6));

    StartService(OperatingMode::ClearOnForegrounding | OperatingMode::RescheduleAfterClearing);

    EXPECT_TRUE(fs::exists(folder / "notifications.bin.corrupt"));
    EXPECT_TRUE(root.log.Contains("aside as notifications.bin.corrupt"));
    EXPECT_EQ(HeldOf("Morning").size(), 31u) << "the month is made all the same";
}

TEST_F(Notifications, AQueuedNotificationDueWithinTwoSecondsIsDroppedWhenThePlayerLeaves)
{
    auto& m = Manager(OperatingMode::Queue);
    m.SetAutoBadging(false);
    m.Initialize({GameNotificationChannel("game_channel0", "Default Channel", "Notifications")});
    // These three lie around the limit: 1 s is dropped, while exactly 2 s is kept just like 3 s.
    for (int seconds : {1, 2, 3})
    {
        auto n = m.CreateNotification();
        n->SetData(std::to_string(seconds) + " s");
        n->SetDeliveryTime(FridayNoon.AddSeconds(seconds));
        m.ScheduleNotification(n);
    }
    EXPECT_TRUE(device->Scheduled().empty()) << "queued until the player leaves";

    Focus(false);

    // Held() leaves out the seconds, so both times read 12:00 and only the data tells them apart.
    // The dropped one is gone from the manager's own list too.
    EXPECT_EQ(Held(), (std::vector<std::string>{"2026-12-18 12:00 2 s", "2026-12-18 12:00 3 s"}));
    EXPECT_EQ(m.PendingNotifications().size(), 2u);
}

TEST_F(Notifications, QueuedNotificationsAreBadgedInDeliveryOrderAndKeepDistinctIds)
{
    auto& m = Manager(OperatingMode::Queue);
    m.Initialize({GameNotificationChannel("game_channel0", "Default Channel", "Notifications")});
    // Scheduled as 30, 10 and 20 minutes, so the badges 1, 2 and 3 on 10, 20 and 30 can only come
    // from the delivery times and not from the order of the calls.
    for (int minutes : {30, 10, 20})
    {
        auto n = m.CreateNotification();
        n->SetData(std::to_string(minutes));
        n->SetDeliveryTime(FridayNoon.AddSeconds(minutes * 60));
        m.ScheduleNotification(n);
    }
    // The clock stands still while the three are made, so ids taken from the time alone would be
    // equal.
    std::vector<std::optional<std::int32_t>> ids;
    for (const auto& p : m.PendingNotifications())
        ids.push_back(p->Notification()->Id());
    ASSERT_TRUE(ids[0] && ids[1] && ids[2]) << "made within one clock reading";
    EXPECT_GE(*ids[0], 0);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[2]);

    Focus(false);

    std::vector<std::pair<std::string, std::int32_t>> badges;
    for (const auto& intent : device->Scheduled())
        badges.emplace_back(intent.Notification.IntentData, intent.Notification.Number);
    // The order in which the device lists its reminders plays no part; sorting by the data brings
    // the pairs into the order expected below.
    std::sort(badges.begin(), badges.end());
    EXPECT_EQ(badges, (std::vector<std::pair<std::string, std::int32_t>>{{"10", 1}, {"20", 2}, {"30", 3}}));
    for (const auto& p : m.PendingNotifications())
        EXPECT_EQ(p->Notification()->BadgeNumber(), std::nullopt) << "the numbers are the device's only";
}

TEST_F(Notifications, WhileTheGameRunsADueNotificationIsDeliveredAndAQueuedOneExpires)
{
    auto& m = Manager(OperatingMode::ClearOnForegrounding);
    m.Initialize({GameNotificationChannel("game_channel0", "Default Channel", "Notifications")});
    std::vector<std::string> delivered;
    auto subscription = m.OnLocalNotificationDelivered.Subscribe(
        [&](const std::shared_ptr<PendingNotification>& p) { delivered.push_back(*p->Notification()->Data()); });
    auto n = m.CreateNotification();
    n->SetData("Morning");
    n->SetDeliveryTime(FridayNoon.AddSeconds(10));
    m.ScheduleNotification(n);

    // One second past the delivery time. The manager notices on the next frame and raises the
    // event, and after that neither its list nor the device holds the notification.
    clock.AddSeconds(11);
    root.engine.RunFrame();

    EXPECT_EQ(delivered, std::vector<std::string>{"Morning"});
    EXPECT_TRUE(m.PendingNotifications().empty());
    EXPECT_TRUE(device->Scheduled().empty());
    EXPECT_TRUE(root.log.Contains("Delivered"));

    // From here on a new notification waits in the manager and isn't sent to the device. The clock
    // goes from 12:00:11 to 12:00:21, a second past the delivery time of the second one, which
    // therefore expires and doesn't count as delivered.
    m.SetMode(OperatingMode::Queue);
    std::vector<std::string> expired;
    auto onExpired = m.OnLocalNotificationExpired.Subscribe(
        [&](const std::shared_ptr<PendingNotification>& p) { expired.push_back(*p->Notification()->Data()); });
    auto late = m.CreateNotification();
    late->SetData("Evening");
    late->SetDeliveryTime(FridayNoon.AddSeconds(20));
    m.ScheduleNotification(late);
    clock.AddSeconds(10);
    root.engine.RunFrame();
    EXPECT_EQ(expired, std::vector<std::string>{"Evening"});
    EXPECT_TRUE(m.PendingNotifications().empty());
}

TEST_F(Notifications, AStartFromAMorningReminderIsReportedOnceWhenTheGameComesForward)
{
    // A reminder the device held from an earlier run, tapped by the player.
    {
        Platform::NotificationCenterStandIn earlier(folder, clock, zone, std::nullopt);
        earlier.RegisterNotificationChannel({"game_channel0", "Default Channel", "Notifications"});
        earlier.SendNotificationWithExplicitID({"Good morning!", "", "", "", "Morning", -1, false, FridayNoon},
                                               "game_channel0", 5);
    }
    // Must come before StartService, which would otherwise create the device with no opened
    // notification. The 5 is the id used in the earlier run, and through it the device gets back
    // to the data "Morning".
    Device(5);
    StartService(OperatingMode::ClearOnForegrounding | OperatingMode::RescheduleAfterClearing);
    EXPECT_TRUE(Sent().empty()) << "nothing is listening at the first foregrounding";

    // The first return reports the opening and the second adds nothing, because the device hands
    // over the opened notification a single time.
    Focus(true);
    Focus(true);

    EXPECT_EQ(Sent(), std::vector<std::string>{"Notification_Opened:Morning"});
}

namespace
{
    // A notification of no platform's making.
    class PlainNotification final : public IGameNotification
    {
    public:
        // Getters answer with nothing and setters drop their value. For the test only the type
        // counts: it meets the interface but isn't an AndroidGameNotification, so the Android
        // platform has to turn it down.
        std::optional<std::int32_t> Id() const override { return {}; }
        void SetId(std::optional<std::int32_t>) override {}
        Text Title() const override { return {}; }
        void SetTitle(Text) override {}
        Text Body() const override { return {}; }
        void SetBody(Text) override {}
        Text Subtitle() const override { return {}; }
        void SetSubtitle(Text) override {}
        Text Data() const override { return {}; }
        void SetData(Text) override {}
        Text Group() const override { return {}; }
        void SetGroup(Text) override {}
        std::optional<std::int32_t> BadgeNumber() const override { return {}; }
        void SetBadgeNumber(std::optional<std::int32_t>) override {}
        bool ShouldAutoCancel() const override { return false; }
        void SetShouldAutoCancel(bool) override {}
        std::optional<DateTime> DeliveryTime() const override { return {}; }
        void SetDeliveryTime(std::optional<DateTime>) override {}
        bool Scheduled() const override { return false; }
        Text SmallIcon() const override { return {}; }
        void SetSmallIcon(Text) override {}
        Text LargeIcon() const override { return {}; }
        void SetLargeIcon(Text) override {}
        Text Type() const override { return {}; }
    };
}

TEST_F(Notifications, MisuseIsRefusedWithItsMessage)
{
    auto& m = Manager(OperatingMode::QueueClearAndReschedule);
    // Made directly, because the manager refuses to create one before Initialize and the second
    // case needs one by then.
    auto android = std::make_shared<AndroidGameNotification>("x");
    struct Case
    {
        const char* Name;
        std::function<void()> Act;
        std::string Message;
    };
    // The order is part of the test, as all the cases share one manager. The first four need it
    // uninitialized, "initialize" then has to succeed, and "initialize again" fails only because
    // of that. An empty message stands for a call that threw nothing.
    const std::vector<Case> cases = {
        {"create before Initialize", [&] { m.CreateNotification(); }, "Must call Initialize() first."},
        {"schedule before Initialize", [&] { m.ScheduleNotification(android); }, "Must call Initialize() first."},
        {"cancel before Initialize", [&] { m.CancelAllNotifications(); }, "Must call Initialize() first."},
        {"last before Initialize", [&] { m.GetLastNotification(); }, "Must call Initialize() first."},
        {"initialize", [&] { m.Initialize({}); }, ""},
        {"initialize again", [&] { m.Initialize({}); }, "NotificationsManager already initialized."},
        {"no notification", [&] { m.Platform()->ScheduleNotification(nullptr); },
         "Value cannot be null. (Parameter 'gameNotification')"},
        {"another kind", [&] { m.Platform()->ScheduleNotification(std::make_shared<PlainNotification>()); },
         "Notification provided to ScheduleNotification isn't an AndroidGameNotification."},
        {"no delivery time", [&] { android->SetDeliveryTime(std::nullopt); },
         "Value cannot be null. (Parameter 'value')"},
        {"pending without a notification", [&] { PendingNotification pending(nullptr); },
         "Value cannot be null. (Parameter 'notification')"},
    };
    for (const auto& c : cases)
    {
        std::string message;
        try
        {
            c.Act();
        }
        catch (const std::exception& error)
        {
            // The whole text is compared, not a part of it. Anything thrown that isn't a
            // std::exception passes this handler and fails the test.
            message = error.what();
        }
        EXPECT_EQ(message, c.Message) << c.Name;
    }
}
