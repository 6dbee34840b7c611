/*
 * Checks what each analytics event reports: its name, and its parameters as an ordered list of
 * text pairs. One table pairs a factory for an event with the expected output; one test builds and
 * compares every row, and another looks up the table's names in the list from AllEventNames. The
 * remaining tests cover rules that a row can't show: how a skipped tutorial is counted, how a name
 * is found without an object, what unnamed classes and subclasses are called, and what a repeated
 * key does.
 */
#include "services/AttPermissionChangedEvent.h"
#include "services/AttPermissionEvent.h"
#include "services/AnalyticsEventCatalogue.h"
#include "services/BombUsedEvent.h"
#include "services/BoosterPurchaseEvent.h"
#include "services/BoosterUsedEvent.h"
#include "services/GameContinuedEvent.h"
#include "services/GameLostEvent.h"
#include "services/GameRestartEvent.h"
#include "services/GameStartedEvent.h"
#include "services/InterstitialAdEvent.h"
#include "services/MagnetObtainedEvent.h"
#include "services/MagnetUsedEvent.h"
#include "services/NotificationOpenedEvent.h"
#include "services/NotificationPermissionEvent.h"
#include "services/PurchaseEvent.h"
#include "services/QteShowedEvent.h"
#include "services/QteTappedEvent.h"
#include "services/RewardedAdEvent.h"
#include "services/ShareButtonTappedEvent.h"
#include "services/TutorialEvent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Korvane::Orlath::Analytics::Events;
using Korvane::Utilities::Events::AnalyticsEvent;
using Params = std::vector<std::pair<std::string, std::string>>;
using namespace std::chrono_literals;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Tutorial::TutorialID;

namespace
{
    // The tutorial step's result as the screen names it.
    enum class StepResult
    {
        Passed = 0,
        Skipped = 1,
    };
}

// Supplies the texts that TutorialEvent sends as its Status value. A specialization can't stand
// inside the unnamed namespace, because that doesn't enclose the template's own, so the namespace
// is closed here and opened again below. It must also come before the first TutorialEvent built
// from a StepResult.
template <>
struct Korvane::Utilities::EnumTraits<StepResult>
{
    static constexpr EnumMember<StepResult> Members[] = {{StepResult::Passed, "Passed"},
                                                         {StepResult::Skipped, "Skipped"}};
};

namespace
{
    struct CatalogueCase
    {
        // Shown when a row fails, since several rows share one event name.
        const char* Label;
        // A factory and not an event, so one table can hold different classes and each use gets a
        // fresh object.
        std::function<std::unique_ptr<AnalyticsEvent>()> Make;
        std::string Name;
        Params Parameters;
    };

    // Packs constructor arguments into a factory for T. They are taken by value and captured by
    // copy, so the returned function owns them and can be called later and more than once. Args is
    // deduced from the call, which is why rows write std::string("Denied"): a bare literal would
    // be captured as a const char*.
    template <class T, class... Args>
    std::function<std::unique_ptr<AnalyticsEvent>()> Make(Args... args)
    {
        return [=] { return std::make_unique<T>(args...); };
    }

    // Copies the parameters in the event's own order into the type of the expected values, so one
    // EXPECT_EQ compares keys, values and order together.
    Params ParamsOf(const AnalyticsEvent& event)
    {
        const auto& parameters = event.GetParameters();
        return {parameters.begin(), parameters.end()};
    }

    const std::vector<CatalogueCase>& Catalogue()
    {
        // Several rows sit at the edges of the formatting. The score 18446744073709551615 is the
        // largest unsigned 64-bit value, which a signed type can't hold. Previous_Purchase is
        // days:hours:minutes: 24h + 2h + 3min + 59s gives 1:2:3 with the seconds dropped, and 40
        // days, 23 hours and 59 minutes give 40:23:59, so days aren't rolled into a larger unit. A
        // zero duration is still sent, as 0:0:0.
        static const std::vector<CatalogueCase> cases = {
            {"att changed",
             Make<AttPermissionChangedEvent>(std::string("Authorized")),
             "ATT_Permission_Changed",
             {{"Action", "Authorized"}}},
            {"att", Make<AttPermissionEvent>(std::string("Denied")), "ATT_Permission", {{"Action", "Denied"}}},
            {"bomb frozen", Make<BombUsedEvent>(BombUsedEvent::Target::Frozen), "Bomb_Used", {{"Type", "Frozen"}}},
            {"bomb normal", Make<BombUsedEvent>(BombUsedEvent::Target::Normal), "Bomb_Used", {{"Type", "Normal"}}},
            {"booster rewarded",
             Make<BoosterPurchaseEvent>(BoosterType::Switch, 2, BoosterPurchaseEvent::Type::Rewarded, 6, 11),
             "Booster_Purchase",
             {{"Booster", "Switch"}, {"Count", "2"}, {"Type", "Rewarded"}, {"Level", "6"}, {"Max_Tile", "11"}}},
            {"booster bought",
             Make<BoosterPurchaseEvent>(BoosterType::Undo, 10, BoosterPurchaseEvent::Type::InApp, 1, 2),
             "Booster_Purchase",
             {{"Booster", "Undo"}, {"Count", "10"}, {"Type", "InApp"}, {"Level", "1"}, {"Max_Tile", "2"}}},
            {"booster from an offer",
             Make<BoosterPurchaseEvent>(BoosterType::Bomb, 1, BoosterPurchaseEvent::Type::Qte, 3, 4),
             "Booster_Purchase",
             {{"Booster", "Bomb"}, {"Count", "1"}, {"Type", "Qte"}, {"Level", "3"}, {"Max_Tile", "4"}}},
            {"booster used",
             Make<BoosterUsedEvent>(BoosterType::Shuffle, 8, 14),
             "Booster_Used",
             {{"Booster", "Shuffle"}, {"Level", "8"}, {"Max_Tile", "14"}}},
            {"continued", Make<GameContinuedEvent>(7, 12), "Game_Continue", {{"Level", "7"}, {"Max_Tile", "12"}}},
            {"lost",
             Make<GameLostEvent>(11, std::uint64_t{18446744073709551615ull}, GameLostEvent::ResultAction::Home, 3),
             "Game_Lost",
             {{"Max_Tile", "11"}, {"Score", "18446744073709551615"}, {"Action", "Home"}, {"Level", "3"}}},
            {"restart from result",
             Make<GameRestartEvent>(GameRestartEvent::Source::ResultScreen, 2, 9),
             "Restart",
             {{"Source", "Result Screen"}, {"Level", "2"}, {"Max_Tile", "9"}}},
            {"restart from pause",
             Make<GameRestartEvent>(GameRestartEvent::Source::PauseScreen, 0, 0),
             "Restart",
             {{"Source", "Pause Screen"}, {"Level", "0"}, {"Max_Tile", "0"}}},
            {"started", Make<GameStartedEvent>(-1), "Game_Started", {{"Level", "-1"}}},
            {"interstitial",
             Make<InterstitialAdEvent>(std::string("gameLostRestart")),
             "Interstitial_Video",
             {{"Source", "gameLostRestart"}}},
            {"magnet obtained", Make<MagnetObtainedEvent>(std::string("L4")), "Magnet_Obtained", {{"Type", "L4"}}},
            {"magnet used", Make<MagnetUsedEvent>(), "Magnet_Used", {}},
            {"notification opened",
             Make<NotificationOpenedEvent>(std::string("comeback")),
             "Notification_Opened",
             {{"Source", "comeback"}}},
            {"notifications refused",
             Make<NotificationPermissionEvent>(NotificationPermissionEvent::ActionType::NotAllowed),
             "Notification_Permission",
             {{"Action", "Not Allowed"}}},
            {"notifications allowed",
             Make<NotificationPermissionEvent>(NotificationPermissionEvent::ActionType::Allowed),
             "Notification_Permission",
             {{"Action", "Allowed"}}},
            {"purchase 1d 2h 3m",
             Make<PurchaseEvent>(std::string("pack_5"), std::chrono::milliseconds(24h + 2h + 3min + 59s), 4, 10),
             "Purchases",
             {{"Product_Id", "pack_5"}, {"Previous_Purchase", "1:2:3"}, {"Level", "4"}, {"Max_Tile", "10"}}},
            {"first purchase",
             Make<PurchaseEvent>(std::string("no_ads"), std::chrono::milliseconds(0), 1, 5),
             "Purchases",
             {{"Product_Id", "no_ads"}, {"Previous_Purchase", "0:0:0"}, {"Level", "1"}, {"Max_Tile", "5"}}},
            {"purchase 40 days later",
             Make<PurchaseEvent>(std::string("p"), std::chrono::milliseconds(40 * 24h + 23h + 59min), 1, 5),
             "Purchases",
             {{"Product_Id", "p"}, {"Previous_Purchase", "40:23:59"}, {"Level", "1"}, {"Max_Tile", "5"}}},
            {"offer shown", Make<QteShowedEvent>(BoosterType::Bomb), "QTE_Showed", {{"Type", "Bomb"}}},
            {"thaw offer shown", Make<QteShowedEvent>(std::string("Ice")), "QTE_Showed", {{"Type", "Ice"}}},
            {"offer tapped", Make<QteTappedEvent>(BoosterType::Switch), "QTE_Tapped", {{"Type", "Switch"}}},
            {"thaw offer tapped", Make<QteTappedEvent>(std::string("Ice")), "QTE_Tapped", {{"Type", "Ice"}}},
            {"rewarded",
             Make<RewardedAdEvent>(std::string("revive"), 5, 13),
             "Rewarded_Video",
             {{"Source", "revive"}, {"Level", "5"}, {"Max_Tile", "13"}}},
            {"share", Make<ShareButtonTappedEvent>(), "Share_Button_Tapped", {}},
            {"tutorial opened",
             Make<TutorialEvent>(TutorialID::CreateMagnet, TutorialEvent::StatusType::Opened),
             "Tutorial",
             {{"Stage", "CreateMagnet"}, {"Status", "Opened"}}},
            {"tutorial finished",
             Make<TutorialEvent>(TutorialID::ShrinkGroup, TutorialEvent::StatusType::Finished),
             "Tutorial",
             {{"Stage", "ShrinkGroup"}, {"Status", "Finished"}}},
            {"tutorial passed",
             Make<TutorialEvent>(TutorialID::UnfreezeCell, StepResult::Passed),
             "Tutorial",
             {{"Stage", "UnfreezeCell"}, {"Status", "Passed"}}},
            {"tutorial skipped",
             Make<TutorialEvent>(TutorialID::ImproveCell, StepResult::Skipped),
             "Tutorial",
             {{"Stage", "ImproveCell"}, {"Status", "Skipped"}}},
        };
        return cases;
    }
}

TEST(AnalyticsEvents, EachEventHasItsNameAndItsParametersInOrder)
{
    for (const auto& c : Catalogue())
    {
        SCOPED_TRACE(c.Label);
        const auto event = c.Make();
        EXPECT_EQ(event->Name(), c.Name);
        EXPECT_EQ(ParamsOf(*event), c.Parameters);
    }
}

// The two views of a skip differ: Status() groups it with Finished, while Result() keeps the text
// Skipped, which the table also expects in the Status parameter. Code that counts by Status()
// therefore counts skips too.
TEST(AnalyticsEvents, ASkippedTutorialCountsAsFinished)
{
    const TutorialEvent event(TutorialID::UseMagnet, StepResult::Skipped);
    EXPECT_EQ(event.Status(), TutorialEvent::StatusType::Finished);
    EXPECT_EQ(event.Result(), "Skipped");
    // An event built from a StatusType has no step result, and that is nullopt, not an empty
    // string.
    EXPECT_EQ(TutorialEvent(TutorialID::UseMagnet, TutorialEvent::StatusType::Opened).Result(), std::nullopt);
}

TEST(AnalyticsEvents, TheCatalogueNamesEveryEventClassOnce)
{
    auto names = Korvane::Orlath::Analytics::Events::AllEventNames();
    // Counts names, not table rows: Bomb_Used, for one, has two rows. A new name in the list means
    // raising this number.
    EXPECT_EQ(names.size(), 20u);
    // Sorting puts equal names side by side, where adjacent_find can see them, and binary_search
    // below is only valid on a sorted range.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const auto& c : Catalogue())
    {
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), c.Name)) << c.Name;
    }
}

TEST(AnalyticsEvents, TheClassNameLookupAgreesWithTheObjects)
{
    EXPECT_EQ(AnalyticsEvent::GetName<BombUsedEvent>(), "Bomb_Used");
    EXPECT_EQ(AnalyticsEvent::GetName<ShareButtonTappedEvent>(), "Share_Button_Tapped");
    // Compares addresses, not text: the lookup by class and the object must return the very same
    // string, so a copy held by each event would fail here.
    EXPECT_EQ(&AnalyticsEvent::GetName<GameLostEvent>(),
              &GameLostEvent(1, 2, GameLostEvent::ResultAction::Revive, 3).Name());
}

namespace
{
    class UnnamedEvent : public AnalyticsEvent
    {
    public:
        UnnamedEvent() = default;
    };

    // Despite what it is called, it sets no name of its own, so what it reports comes from
    // BombUsedEvent.
    class RenamedBomb : public BombUsedEvent
    {
    public:
        RenamedBomb() : BombUsedEvent(Target::Normal) {}
    };
}

// The object and the class lookup must follow the same two rules. The unnamed namespace around
// UnnamedEvent must not show in the fallback text.
TEST(AnalyticsEvents, AClassWithoutANameIsNamedByItsSimpleClassNameAndSubclassesInheritTheirBasesName)
{
    EXPECT_EQ(UnnamedEvent().Name(), "UnnamedEvent");
    EXPECT_EQ(AnalyticsEvent::GetName<UnnamedEvent>(), "UnnamedEvent");
    EXPECT_EQ(AnalyticsEvent::GetName<RenamedBomb>(), "Bomb_Used");
    EXPECT_EQ(RenamedBomb().Name(), "Bomb_Used");
}

// Adding a=1, b=2, a=3 gives a=3, b=2. Removing the old entry and appending the new one would give
// b=2, a=3 and fail.
TEST(AnalyticsEvents, ASecondValueForAKeyReplacesTheFirstAndKeepsItsPlace)
{
    UnnamedEvent event;
    event.AddParam("a", "1");
    event.AddParam("b", "2");
    event.AddParam("a", "3");
    EXPECT_EQ(ParamsOf(event), (Params{{"a", "3"}, {"b", "2"}}));
}
