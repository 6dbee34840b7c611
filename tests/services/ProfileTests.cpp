/*
 * Checks how a player's profile is loaded, changed and written, with missing, damaged and blocked
 * files among the cases. A typical test puts section files in a folder, loads a profile, changes
 * it, saves, and loads a second profile from the same folder to see what really reached the disk.
 * FolderFixture works on UserProfile directly, where a test saves by itself or from a handler of
 * the change event. ProfileFixture goes through the service, which picks the folder at the start
 * and saves after changes. Parameterized suites carry the tables of cases, each with a predicate
 * or an expected value to hold after loading.
 */
#include "ProfileTestSupport.h"

#include "platform/sdk/DeviceIdentifier.h"
#include "services/KeyValueJson.h"
#include "services/UserIdFolderName.h"
#include "utilities/Exceptions.h"

#include <climits>
#include <functional>
#include <sys/stat.h>

using namespace ProfileTest;
using Korvane::Orlath::Configs::ProfileConfig;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Tutorial::TutorialID;
using Korvane::Puzzles::Numbers::NumbersAction;
using Platform::LogType;

namespace
{
    // The four files a profile is made of. Tests walk this list when they need to know which of
    // them exist or were written again.
    const char* const AllSections[] = {"GeneralSection", "SettingsSection", "PuzzleSection", "TutorialSection"};

    ProfileConfig Counts(std::int32_t shuffles, std::int32_t switches, std::int32_t bombs, std::int32_t undo)
    {
        ProfileConfig config;
        config.DefaultShufflesCount = shuffles;
        config.DefaultSwitchesCount = switches;
        config.DefaultBombsCount = bombs;
        config.DefaultUndoCount = undo;
        return config;
    }

    // A profile on a folder of its own, with the build record of a development staging build.
    struct FolderFixture : ::testing::Test
    {
        fs::path folder = DeviceTest::FreshFolder();
        // Different counts for shuffle, switch, bomb and undo, so a mixed-up pair fails a test.
        // The sums further down start from these numbers: 1 shuffle, 2 switches, 3 bombs and 4
        // undos.
        ProfileConfig config = Counts(1, 2, 3, 4);
        Platform::LogCapture log;

        // The build record belongs to the whole process, so the destructor has to reset it.
        // Otherwise a case that sets a production build would decide the environment of later
        // tests.
        FolderFixture() { Selvin::Core::BuildInfo::Use({}); }
        ~FolderFixture() override
        {
            Selvin::Core::BuildInfo::Reset();
            fs::remove_all(folder);
        }

        // Each call builds another profile from the files alone, so its values show what was saved
        // and not what an earlier profile still holds in memory. Background saving stays off here,
        // so the files can be read as soon as Save returns.
        std::unique_ptr<UserProfile> Load() const { return UserProfile::LoadUser(config, folder); }
        fs::path Section(const char* name) const { return UserProfile::GetSectionPath(folder, name); }
    };

    // Tells whether a file was replaced. A save that renames a temporary file over the section
    // gives the path another inode, since both files exist at the moment of the rename. A missing
    // file gives 0.
    std::uint64_t Inode(const fs::path& path)
    {
        // The word struct is needed because a function of the same name hides the type. The braces
        // clear every field.
        struct stat info
        {
        };
        return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
    }
}

TEST_F(ProfileFixture, AFirstStartHasTheConfiguredBoostersSwitchesOnAndNoGameAndWritesAtTheFirstChange)
{
    Start();
    UserProfile& profile = Profile();

    // The counts are the four from the fixture's configuration, because the remote fetch is set to
    // fail.
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Shuffle), 1);
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Switch), 2);
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Bomb), 3);
    EXPECT_EQ(profile.GetBoosterCount(BoosterType::Undo), 4);
    EXPECT_TRUE(profile.IsSoundEnabled());
    EXPECT_TRUE(profile.IsMusicEnabled());
    EXPECT_TRUE(profile.IsVibrationEnabled());
    EXPECT_EQ(profile.PuzzleState(), nullptr);
    EXPECT_FALSE(profile.PuzzleStateHistory().has_value());
    EXPECT_FALSE(profiles.CanContinueGame());
    EXPECT_EQ(root.context->Container().TryResolve<UserProfile>(), &profile);
    // Starting only reads. Until something changes, a new player leaves no folder behind.
    EXPECT_FALSE(fs::exists(Folder()));

    profile.UpdateVibrationState(false);
    // The service's save after a change is written on the writing thread.
    profile.Flush();

    // The vibration switch belongs to SettingsSection alone, yet all four files must appear: a
    // section that has never been on the disk is written at the first save too.
    for (const char* name : AllSections)
        EXPECT_TRUE(fs::exists(Section(name))) << name;
}

TEST_F(ProfileFixture, ARemoteStartingCountFetchedBeforeTheFirstStartGivesEachBoosterThatCount)
{
    auto& remote = Platform::FirebaseRemoteConfigStandIn::DefaultInstance();
    remote.SetFetchMode(Platform::FirebaseRemoteConfigStandIn::FetchMode::Answer);
    // One remote value stands for all four boosters, so 7 has to replace each of the configured 1,
    // 2, 3 and 4. It must be set before Start, as the starting counts are settled while the
    // profile is loaded.
    remote.SetServerValues({{"default_boosters_count", "7"}});
    Start();

    for (BoosterType type : {BoosterType::Shuffle, BoosterType::Switch, BoosterType::Bomb, BoosterType::Undo})
        EXPECT_EQ(Profile().GetBoosterCount(type), 7);
}

TEST(BoosterOrder, TheDisplayOrderIsSwitchUndoShuffleBomb)
{
    // This order isn't the one the counts are saved in: the general section lists Shuffle, Switch,
    // Bomb, Undo. Changing the display order must leave the saved keys as they are.
    EXPECT_EQ(
        Korvane::Utilities::EnumExtensions::EnumGetOrderedValues<BoosterType>(),
        (std::vector<BoosterType>{BoosterType::Switch, BoosterType::Undo, BoosterType::Shuffle, BoosterType::Bomb}));
}

namespace
{
    // One operation on a profile and the predicate that must be true afterwards. The predicate
    // runs on the changed profile and again on a freshly loaded one, so it may look only at values
    // that are saved.
    struct Change
    {
        const char* Name;
        std::function<void(UserProfile&)> Apply;
        std::function<bool(const UserProfile&)> Holds;
        // How often the change event is expected. It is more than 1 when Apply makes several
        // changes in a row.
        int Raised = 1;
    };

    class ProfileChanges : public FolderFixture, public ::testing::WithParamInterface<Change>
    {
    };

    // Shared by the operation that stores the game and the predicate that compares it, so both see
    // the same records. It is const, which keeps one case from playing on and altering what
    // another expects.
    const auto SavedGame = std::make_shared<const NumbersGame>(PlayedGame(4));
}

TEST_P(ProfileChanges, EachChangeIsRaisedSavedAndReadBack)
{
    const Change& change = GetParam();
    auto profile = Load();
    // Every section on disk first: what the change touches has to be written again.
    profile->Save();
    int raised = 0;
    // Saving from inside the handler also checks the order of things: the event has to come after
    // the value is set. Raised earlier, it would save the old value and the profile loaded at the
    // end would fail the predicate.
    auto subscription = profile->OnProfileChanged().Subscribe([&](UserProfile& p) {
        ++raised;
        p.Save();
    });

    change.Apply(*profile);

    EXPECT_EQ(raised, change.Raised);
    EXPECT_TRUE(change.Holds(*profile));
    EXPECT_TRUE(change.Holds(*Load()));
}

// The expected counts come from the fixture's 3 bombs and 4 undos: consuming a bomb leaves 3 - 1 =
// 2, adding 6 undos gives 10, and adding -10 bombs stops at 0 instead of -7. Environment starts as
// staging, so production is a real change. NoGame passes null to a profile that has no game anyway
// and still expects one event, so the event doesn't depend on the value being different.
INSTANTIATE_TEST_SUITE_P(
    Operations, ProfileChanges,
    ::testing::Values(
        Change{"Sound", [](UserProfile& p) { p.UpdateSoundState(false); },
               [](const UserProfile& p) { return !p.IsSoundEnabled(); }},
        Change{"Music", [](UserProfile& p) { p.UpdateMusicState(false); },
               [](const UserProfile& p) { return !p.IsMusicEnabled(); }},
        Change{"Vibration", [](UserProfile& p) { p.UpdateVibrationState(false); },
               [](const UserProfile& p) { return !p.IsVibrationEnabled(); }},
        Change{"Environment", [](UserProfile& p) { p.UpdateEnvironment(Quorvex::Environment::Production); },
               [](const UserProfile& p) { return p.Environment() == Quorvex::Environment::Production; }},
        Change{"Level", [](UserProfile& p) { p.IncreaseCurrentLevel(); },
               [](const UserProfile& p) { return p.CurrentLevel() == 1; }},
        Change{"Consume", [](UserProfile& p) { p.ConsumeBooster(BoosterType::Bomb); },
               [](const UserProfile& p) { return p.GetBoosterCount(BoosterType::Bomb) == 2; }},
        Change{"Add", [](UserProfile& p) { p.AddBooster(BoosterType::Undo, 6); },
               [](const UserProfile& p) { return p.GetBoosterCount(BoosterType::Undo) == 10; }},
        Change{"AddBelowZero", [](UserProfile& p) { p.AddBooster(BoosterType::Bomb, -10); },
               [](const UserProfile& p) { return p.GetBoosterCount(BoosterType::Bomb) == 0; }},
        Change{"NoAds", [](UserProfile& p) { p.UpdateNoAds(true); }, [](const UserProfile& p) { return p.NoAds(); }},
        Change{"InApp", [](UserProfile& p) { p.UpdateInAppStatus(Quorvex::InAppStatus::Purchased); },
               [](const UserProfile& p) { return p.InAppStatus() == Quorvex::InAppStatus::Purchased; }},
        Change{"Puzzle", [](UserProfile& p) { p.UpdatePuzzleSate(SavedGame->State(), SavedGame->RecordedStates()); },
               [](const UserProfile& p) {
                   const auto& history = p.PuzzleStateHistory();
                   // The sizes are compared before the walk, so the iterator over the saved
                   // records can't run past their end.
                   if (!p.PuzzleState() || !history || history->size() != SavedGame->RecordedStates().size())
                       return false;
                   auto saved = SavedGame->RecordedStates().begin();
                   for (const auto& record : *history)
                   {
                       // States are compared by value, because a loaded profile holds its own
                       // objects and not the ones of the played game.
                       if (record.Action != saved->Action || !(*record.State == *saved->State))
                           return false;
                       ++saved;
                   }
                   // Nothing sets the best score in this case. It rises from 0 to the game's score
                   // as part of storing the state.
                   return *p.PuzzleState() == *SavedGame->State() && p.BestScore() == SavedGame->State()->Score();
               }},
        Change{"NoGame", [](UserProfile& p) { p.UpdatePuzzleSate(nullptr, std::nullopt); },
               [](const UserProfile& p) { return !p.PuzzleState() && !p.PuzzleStateHistory(); }},
        Change{"MaxTile", [](UserProfile& p) { p.UpdateLastMaxTile(9); },
               [](const UserProfile& p) { return p.LastMaxCreatedId() == 9; }},
        Change{"Tutorial", [](UserProfile& p) { p.SetTutorialPassed(TutorialID::UseMagnet); },
               [](const UserProfile& p) { return p.IsTutorialPassed(TutorialID::UseMagnet); }},
        Change{"ResetTutorial",
               [](UserProfile& p) {
                   // Passing the tutorial first gives the reset something to clear. These are two
                   // changes with an event each, hence the 2 at the end of this case.
                   p.SetTutorialPassed(TutorialID::UseMagnet);
                   p.ResetTutorial();
               },
               [](const UserProfile& p) { return !p.IsTutorialPassed(TutorialID::UseMagnet); }, 2},
        Change{"Purchase", [](UserProfile& p) { p.UpdateLastPurchase(); },
               [](const UserProfile& p) {
                   // The exact moment isn't known here, so the age is checked against a window.
                   // Below zero would mean that the saved time was rounded up or shifted, for
                   // example by a time zone; a minute leaves room for slow saving and loading.
                   const auto age = std::chrono::system_clock::now() - p.LastPurchase();
                   return age >= std::chrono::seconds(0) && age < std::chrono::minutes(1);
               }}),
    [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.Name); });

TEST_F(FolderFixture, TheRunOnlyFlagIsNeverSaved)
{
    auto profile = Load();
    profile->UpdateNoAdsTapped(true);
    // A flag that belonged to a section would be written by this save and come back with the next
    // load.
    profile->Save();

    EXPECT_TRUE(profile->NoAdsTapped());
    EXPECT_FALSE(Load()->NoAdsTapped());
}

TEST_F(FolderFixture, ConsumingABoosterThatIsUsedUpChangesAndWritesNothing)
{
    auto profile = Load();
    // Uses up the two switches of the configuration: 2 - 2 = 0.
    profile->AddBooster(BoosterType::Switch, -2);
    profile->Save();
    const std::string before = ReadFile(Section("GeneralSection"));
    int raised = 0;
    // The handler saves, so an event raised by mistake would show both in the counter and, if a
    // count had gone below zero, in the file compared at the end.
    auto subscription = profile->OnProfileChanged().Subscribe([&](UserProfile& p) {
        ++raised;
        p.Save();
    });

    try
    {
        profile->ConsumeBooster(BoosterType::Switch);
        // Reached when nothing was thrown. Without it the test would pass although the booster had
        // been consumed.
        ADD_FAILURE() << "consumed a booster the player doesn't have";
    }
    catch (const Korvane::Utilities::InvalidOperationException& error)
    {
        // The message carries the booster's name as text, not its number.
        EXPECT_STREQ(error.what(), "Player doesn't have booster 'Switch' to use");
    }

    EXPECT_EQ(raised, 0);
    EXPECT_EQ(profile->GetBoosterCount(BoosterType::Switch), 0);
    EXPECT_EQ(ReadFile(Section("GeneralSection")), before);
}

TEST_F(FolderFixture, MissingBoostersGetTheirStartingCountAndUnknownOnesAreIgnored)
{
    // Undo has no entry and gets the configured 4, while Switch has 0 and keeps it: a used-up
    // booster must not be refilled by a restart. Laser and Extra are names the profile doesn't
    // know.
    WriteFile(Section("GeneralSection"),
              R"({"BestScore":40,"Boosters":{"Shuffle":9,"Laser":7,"Switch":0,"Bomb":12},"NoAds":true,"Extra":1})");

    auto profile = Load();

    EXPECT_EQ(profile->GetBoosterCount(BoosterType::Shuffle), 9);
    EXPECT_EQ(profile->GetBoosterCount(BoosterType::Switch), 0);
    EXPECT_EQ(profile->GetBoosterCount(BoosterType::Bomb), 12);
    EXPECT_EQ(profile->GetBoosterCount(BoosterType::Undo), 4);
    EXPECT_EQ(profile->BestScore(), 40u);
    EXPECT_TRUE(profile->NoAds());
    // Unknown names next to known ones don't make a file damaged, so nothing is moved aside or
    // reported. A file with none of its section's keys is treated differently, as the
    // NoneOfItsKeys case below shows.
    EXPECT_FALSE(fs::exists(Section("GeneralSection").string() + ".corrupt"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

namespace
{
    // Best is reached first, then Score is stored, and Expected is the best afterwards. An empty
    // Score stands for storing that there is no game.
    struct ScoreCase
    {
        const char* Name;
        std::uint64_t Best;
        std::optional<std::uint64_t> Score;
        std::uint64_t Expected;
    };

    class BestScores : public FolderFixture, public ::testing::WithParamInterface<ScoreCase>
    {
    };

    // A blank board is enough, since only the score is looked at when the best is updated.
    std::shared_ptr<const NumbersState> WithScore(std::uint64_t score)
    {
        auto state = std::make_shared<NumbersState>(*DefaultLevel());
        state->SetScore(score);
        return state;
    }
}

TEST_P(BestScores, AHigherSavedScoreBecomesTheBest)
{
    const ScoreCase& c = GetParam();
    auto profile = Load();
    // The best is brought to its starting value by storing a game with that score. A best of 0
    // needs no such step, as a new profile has it already.
    if (c.Best > 0)
        profile->UpdatePuzzleSate(WithScore(c.Best), std::nullopt);

    // The state is null when the case has no score. Clearing the game this way must leave the best
    // of 500 alone.
    profile->UpdatePuzzleSate(c.Score ? WithScore(*c.Score) : nullptr, std::nullopt);

    EXPECT_EQ(profile->BestScore(), c.Expected);
}

// The last case lies above the signed 64-bit range. Taken as a signed number, 18446744073709551000
// would be -616, which is lower than 500, and the best would not move. The comparison therefore
// has to stay unsigned. Equal and Lower pin down the other side: only a higher score replaces the
// best.
INSTANTIATE_TEST_SUITE_P(
    Scores, BestScores,
    ::testing::Values(ScoreCase{"NoGame", 500, std::nullopt, 500}, ScoreCase{"Equal", 500, 500, 500},
                      ScoreCase{"Lower", 500, 20, 500}, ScoreCase{"Higher", 500, 501, 501},
                      ScoreCase{"AboveSignedRange", 500, 18446744073709551000ull, 18446744073709551000ull}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) { return std::string(p.param.Name); });

namespace
{
    // A build, the environment number saved in the settings file, if there is one, and the
    // environment the profile must end up with. In that file 1 is staging and 0 is production.
    struct EnvironmentCase
    {
        const char* Name;
        Selvin::Core::Environment Build;
        Selvin::Core::BuildType Type;
        std::optional<int> Saved;
        Quorvex::Environment Expected;
    };

    class CampaignEnvironments : public FolderFixture, public ::testing::WithParamInterface<EnvironmentCase>
    {
    };
}

TEST_P(CampaignEnvironments, FollowTheBuild)
{
    const EnvironmentCase& c = GetParam();
    Selvin::Core::BuildInfo::Record build;
    build.Environment = c.Build;
    build.Type = c.Type;
    // The record has to be in place before the load, which reads it to choose the environment. The
    // fixture's destructor puts the usual one back.
    Selvin::Core::BuildInfo::Use(build);
    // The file holds this one key. The other switches are missing from it and take their defaults,
    // which is no reason to distrust the saved environment.
    if (c.Saved)
        WriteFile(Section("SettingsSection"), R"({"Environment":)" + std::to_string(*c.Saved) + "}");

    EXPECT_EQ(Load()->Environment(), c.Expected);
}

using Selvin::Core::BuildType;
using BuildEnvironment = Selvin::Core::Environment;
// Without a saved value the profile follows the build. A saved one wins in a development build, so
// staging saved there survives even when the build is for production. A production release ignores
// saved staging and stays on production. A staging release keeps saved production, so the release
// rule works in one direction only.
INSTANTIATE_TEST_SUITE_P(
    Builds, CampaignEnvironments,
    ::testing::Values(EnvironmentCase{"NewStaging", BuildEnvironment::Staging, BuildType::Development, std::nullopt,
                                      Quorvex::Environment::Staging},
                      EnvironmentCase{"NewProduction", BuildEnvironment::Production, BuildType::Development,
                                      std::nullopt, Quorvex::Environment::Production},
                      EnvironmentCase{"SavedStagingInADevelopmentBuild", BuildEnvironment::Production,
                                      BuildType::Development, 1, Quorvex::Environment::Staging},
                      EnvironmentCase{"SavedStagingInAProductionRelease", BuildEnvironment::Production,
                                      BuildType::Release, 1, Quorvex::Environment::Production},
                      EnvironmentCase{"SavedProductionInAStagingRelease", BuildEnvironment::Staging, BuildType::Release,
                                      0, Quorvex::Environment::Production}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& p) { return std::string(p.param.Name); });

namespace
{
    // Which of two folders exist before the start: Old is the one named after the device, New the
    // one named after the user id. Each file gives its own bomb count, so the loaded count tells
    // which was read.
    struct FolderCase
    {
        const char* Name;
        bool Old;
        bool New;
        // The booster count the profile loads with: 8 from the old folder, 6 from the new one,
        // 3 (the configured start) from neither.
        std::int32_t Bombs;
    };

    class ProfileFolders : public ProfileFixture, public ::testing::WithParamInterface<FolderCase>
    {
    };
}

TEST_P(ProfileFolders, TheDeviceFolderMovesToTheUserIdOnlyWhenThatOneIsMissing)
{
    const FolderCase& c = GetParam();
    const fs::path profilesFolder = root.folder / "profiles";
    // Built with the same device id and the same naming function that the service is expected to
    // use. A folder under any other name would not be found by the start.
    const fs::path oldFolder =
        profilesFolder / Korvane::Orlath::UserIdFolderName(Platform::DeviceIdentifier::Get(root.engine.GetPrefs()));
    if (c.Old)
        WriteFile(oldFolder / "GeneralSection.json", R"({"Boosters":{"Bomb":8}})");
    if (c.New)
        WriteFile(Folder() / "GeneralSection.json", R"({"Boosters":{"Bomb":6}})");

    Start();

    EXPECT_EQ(Profile().GetBoosterCount(BoosterType::Bomb), c.Bombs);
    EXPECT_EQ(Profile().Directory(), Folder());
    // With the device's folder alone, it is moved and no longer exists under its old name. With
    // both, the user's folder wins and the other stays untouched, so no progress is thrown away.
    EXPECT_EQ(fs::exists(oldFolder), c.Old && c.New);
}

INSTANTIATE_TEST_SUITE_P(Starts, ProfileFolders,
                         ::testing::Values(FolderCase{"OnlyTheDevicesFolder", true, false, 8},
                                           FolderCase{"Both", true, true, 6},
                                           FolderCase{"OnlyTheUsersFolder", false, true, 6},
                                           FolderCase{"Neither", false, false, 3}),
                         [](const ::testing::TestParamInfo<FolderCase>& p) { return std::string(p.param.Name); });

namespace
{
    // A start at which the player's id isn't available. Says is a part of the warning that tells
    // which folder was chosen instead.
    struct MissingIdCase
    {
        const char* Name;
        // The user id of the last start, when one was stored.
        const char* LastUserId;
        const char* Says;
    };

    class MissingUserIds : public ProfileFixture, public ::testing::WithParamInterface<MissingIdCase>
    {
    };
}

TEST_P(MissingUserIds, AStartWithoutAUserIdSaysSoAndKeepsAKnownFolder)
{
    const MissingIdCase& c = GetParam();
    // Takes away the source of the user id. This has to happen before Start, which looks for it.
    root.sdk.Client.reset();
    const fs::path deviceFolder =
        root.folder / "profiles" /
        Korvane::Orlath::UserIdFolderName(Platform::DeviceIdentifier::Get(root.engine.GetPrefs()));
    // Both folders are there in each case, with 6 bombs in the user's and 8 in the device's, so
    // the loaded count proves the choice and not merely what was available.
    WriteFile(Section("GeneralSection"), R"({"Boosters":{"Bomb":6}})");
    WriteFile(deviceFolder / "GeneralSection.json", R"({"Boosters":{"Bomb":8}})");
    if (c.LastUserId)
        root.engine.GetPrefs().SetString(Korvane::Orlath::ProfileService::LastUserIdKey, c.LastUserId);

    Start();

    EXPECT_TRUE(root.log.Contains(LogType::Warning, c.Says));
    // A stored id from the last start leads to that user's folder. Without one the device's folder
    // is used where it is, so a later start that knows the id can still move it.
    EXPECT_EQ(Profile().Directory(), c.LastUserId ? Folder() : deviceFolder);
    EXPECT_EQ(Profile().GetBoosterCount(BoosterType::Bomb), c.LastUserId ? 6 : 8);
    EXPECT_TRUE(fs::exists(deviceFolder)) << "the device's folder is not moved to a made-up id";
}

INSTANTIATE_TEST_SUITE_P(Starts, MissingUserIds,
                         ::testing::Values(MissingIdCase{"LastUserKnown", "client-7",
                                                         "the last user's profile is used"},
                                           MissingIdCase{"NoneKnown", nullptr, "the profile of this device is used"}),
                         [](const ::testing::TestParamInfo<MissingIdCase>& p) { return std::string(p.param.Name); });

namespace
{
    // A damaged text for one section and what the loaded profile must look like. Section is a name
    // from AllSections, and the same name is expected in the error that is logged.
    struct CorruptCase
    {
        const char* Name;
        const char* Section;
        // Owned text, because some cases put theirs together at run time, such as the one padded
        // by the read limit.
        std::string Text;
        // Read back after loading.
        std::function<bool(const UserProfile&)> Holds;
    };

    class CorruptFiles : public FolderFixture, public ::testing::WithParamInterface<CorruptCase>
    {
    };
}

TEST_P(CorruptFiles, AreKeptAsideReportedAndDoNotStopTheOtherSections)
{
    const CorruptCase& c = GetParam();
    {
        // One change in each of the four sections, so that losing any of them can be seen later.
        // The shuffles go from 1 to 1 + 4 = 5. The block ends the profile before the file is
        // damaged behind its back.
        auto profile = Load();
        profile->UpdateMusicState(false);
        profile->SetTutorialPassed(TutorialID::CreateMagnet);
        profile->UpdateLastMaxTile(6);
        profile->AddBooster(BoosterType::Shuffle, 4);
        profile->Save();
    }
    WriteFile(Section(c.Section), c.Text);

    // The load does all the repair: it moves the bad file to ".corrupt" and writes back what it
    // could use. The test calls no Save after this.
    auto profile = Load();

    EXPECT_TRUE(c.Holds(*profile));
    // The copy has to match byte for byte, including an empty text or one that isn't valid UTF-8,
    // so that nothing the player had is lost.
    EXPECT_EQ(ReadFile(Section(c.Section).string() + ".corrupt"), c.Text);
    EXPECT_TRUE(log.Contains(LogType::Error, c.Section));
    // The other sections are as they were saved.
    const std::string section = c.Section;
    // The left side lets the damaged section through, as its value may be gone. For the other
    // three the right side must hold.
    EXPECT_TRUE(section == "SettingsSection" || !profile->IsMusicEnabled());
    EXPECT_TRUE(section == "TutorialSection" || profile->IsTutorialPassed(TutorialID::CreateMagnet));
    EXPECT_TRUE(section == "PuzzleSection" || profile->LastMaxCreatedId() == 6);
    EXPECT_TRUE(section == "GeneralSection" || profile->GetBoosterCount(BoosterType::Shuffle) == 5);
    // What was read is on the disk again, so a later start reads the same.
    EXPECT_TRUE(c.Holds(*Load()));
}

// Two kinds of damage are told apart. When the text as a whole is no use (empty, null, a list, cut
// off, too deep, or longer than the read limit), the section starts from its defaults. When single
// values are wrong, only those fall back and the others stay. Both kinds are kept aside and
// reported. A best score of 18446744073709551616 is 2^64, one more than an unsigned 64-bit number
// holds, so it becomes 0 while NoAds next to it is kept.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFiles,
    ::testing::Values(
        CorruptCase{"Empty", "GeneralSection", "",
                    [](const UserProfile& p) { return p.GetBoosterCount(BoosterType::Shuffle) == 1; }},
        CorruptCase{"Null", "SettingsSection", "null", [](const UserProfile& p) { return p.IsMusicEnabled(); }},
        CorruptCase{"List", "TutorialSection", "[]",
                    [](const UserProfile& p) { return !p.IsTutorialPassed(TutorialID::CreateMagnet); }},
        CorruptCase{
            "Truncated", "GeneralSection", R"({"BestScore":12,"Boosters":{"Shuffle":)",
            [](const UserProfile& p) { return p.GetBoosterCount(BoosterType::Shuffle) == 1 && p.BestScore() == 0; }},
        CorruptCase{"NotUtf8", "SettingsSection", "{\"IsSoundEnabled\":\"\xff\"}",
                    [](const UserProfile& p) { return p.IsSoundEnabled() && p.IsMusicEnabled(); }},
        CorruptCase{"WrongTypesKeepTheRest", "GeneralSection",
                    R"({"BestScore":"lots","Boosters":{"Bomb":"x","Undo":7},"NoAds":true,"CurrentLevel":2.5})",
                    [](const UserProfile& p) {
                        // Each value is judged by itself, also within the booster list: "x" gives
                        // the configured 3 bombs while the 7 undos beside it are kept. A level of
                        // 2.5 isn't rounded but falls back to 0.
                        return p.BestScore() == 0 && p.GetBoosterCount(BoosterType::Bomb) == 3 &&
                               p.GetBoosterCount(BoosterType::Undo) == 7 && p.NoAds() && p.CurrentLevel() == 0;
                    }},
        CorruptCase{"PurchaseTimeBeforeTheFirstDay", "GeneralSection",
                    R"({"BestScore":12,"LastPurchase":-9223372036854775807})",
                    [](const UserProfile& p) {
                        // A saved time of 0 lies UnixEpochTicks before the Unix epoch, and
                        // anything below 0 is read as 0. Taking UnixEpochTicks from a number so
                        // close to the smallest 64-bit value would overflow, so the check has to
                        // come before the subtraction.
                        return p.BestScore() == 12 &&
                               p.LastPurchase().time_since_epoch().count() == -UserProfile::UnixEpochTicks;
                    }},
        CorruptCase{"SwitchAsText", "SettingsSection", R"({"IsSoundEnabled":"no","IsMusicEnabled":false})",
                    [](const UserProfile& p) { return p.IsSoundEnabled() && !p.IsMusicEnabled(); }},
        CorruptCase{"TutorialNotANumber", "TutorialSection", R"({"FinishedTutorials":[1,"two",3]})",
                    [](const UserProfile& p) {
                        // In the file 1 is ShrinkGroup, 2 is CreateMagnet and 3 is UseMagnet. The
                        // text entry is skipped and the numbers on both sides of it count.
                        return p.IsTutorialPassed(TutorialID::ShrinkGroup) &&
                               p.IsTutorialPassed(TutorialID::UseMagnet) &&
                               !p.IsTutorialPassed(TutorialID::CreateMagnet);
                    }},
        CorruptCase{
            "RaggedGrid", "PuzzleSection",
            R"({"State":{"Score":5,"Cells":{"Columns":2,"Rows":2,"Cells":[[{"Id":1,"Conduct":0,"Scoring":1,"Group":0,"FreezeLevel":0}],[]]}},"History":[],"LastMaxCreatedId":4})",
            [](const UserProfile& p) {
                // The grid claims two columns of two cells but brings one cell and an empty
                // column. The state is dropped and its history with it, since undo records are no
                // use without a board. The last tile id doesn't depend on the grid and stays 4.
                return !p.PuzzleState() && !p.PuzzleStateHistory() && p.LastMaxCreatedId() == 4;
            }},
        CorruptCase{"ScoresThatDoNotFit", "GeneralSection", R"({"BestScore":18446744073709551616,"NoAds":true})",
                    [](const UserProfile& p) { return p.BestScore() == 0 && p.NoAds(); }},
        CorruptCase{"ValuesThatCannotBeTrue", "GeneralSection",
                    R"({"BestScore":12,"Boosters":{"Bomb":-3,"Undo":7},"CurrentLevel":-1,"InAppStatus":5})",
                    [](const UserProfile& p) {
                        // These numbers have the right type but no possible meaning. A saved -3
                        // bombs gives the starting count of 3 and is not cut to 0, unlike a
                        // negative AddBooster. Level -1 becomes 0, and status 5, which isn't one
                        // of the known values, becomes NeverPurchased.
                        return p.BestScore() == 12 && p.GetBoosterCount(BoosterType::Bomb) == 3 &&
                               p.GetBoosterCount(BoosterType::Undo) == 7 && p.CurrentLevel() == 0 &&
                               p.InAppStatus() == ::Quorvex::InAppStatus::NeverPurchased;
                    }},
        CorruptCase{"NoneOfItsKeys", "SettingsSection", R"({"Volume":0,"Language":"fr"})",
                    [](const UserProfile& p) { return p.IsMusicEnabled(); }},
        CorruptCase{"DeepNesting", "TutorialSection",
                    "{\"FinishedTutorials\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
                    [](const UserProfile& p) { return !p.IsTutorialPassed(TutorialID::CreateMagnet); }},
        CorruptCase{"Oversize", "GeneralSection",
                    "{\"BestScore\":12,\"Pad\":\"" + std::string(UserProfile::SectionReadLimit, ' ') + "\"}",
                    [](const UserProfile& p) { return p.BestScore() == 0; }}),
    [](const ::testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.Name); });

TEST_F(FolderFixture, AFolderInPlaceOfASectionIsKeptAsideAndTheSectionStartsNew)
{
    // The folder isn't empty, so its content can be looked for after the move.
    std::filesystem::create_directories(Section("GeneralSection") / "inside");
    auto profile = Load();
    EXPECT_EQ(profile->GetBoosterCount(BoosterType::Shuffle), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "it is a folder"));
    EXPECT_TRUE(std::filesystem::exists(Section("GeneralSection").string() + ".corrupt/inside"));
    // The section must be usable again under its own name: 1 shuffle at the start and 2 more make
    // 3 after the next load.
    profile->AddBooster(BoosterType::Shuffle, 2);
    profile->Save();
    EXPECT_EQ(Load()->GetBoosterCount(BoosterType::Shuffle), 3);
}

namespace
{
    // A moment at which a write can be cut short. Loading must cope with what is left on the disk
    // at each of them.
    struct CrashPoint
    {
        const char* Name;
        // What a write stopped at that point leaves: the temporary file's text, and whether the
        // rename happened.
        bool PartialTemporary;
        // The rename is the step that decides: before it the section still has the old text, after
        // it the new one, and there is nothing in between.
        bool Renamed;
    };

    class InterruptedWrites : public FolderFixture, public ::testing::WithParamInterface<CrashPoint>
    {
    };
}

TEST_P(InterruptedWrites, LeaveTheOldOrTheNewTextNeverABrokenFile)
{
    const CrashPoint& c = GetParam();
    {
        // The old text: 3 bombs from the configuration and 1 more make 4.
        auto profile = Load();
        profile->AddBooster(BoosterType::Bomb, 1);
        profile->Save();
    }
    const fs::path path = Section("GeneralSection");
    const std::string oldText = ReadFile(path);
    std::string newText;
    {
        // The new text: 4 bombs and 5 more make 9. It comes from a real save, so both texts are
        // what the profile itself would write.
        auto profile = Load();
        profile->AddBooster(BoosterType::Bomb, 5);
        profile->Save();
        newText = ReadFile(path);
    }
    // The disk as the interrupted write left it.
    WriteFile(path, c.Renamed ? newText : oldText);
    // The leftover lies beside the section and begins with its name, so a loader that matched
    // names loosely could pick it up.
    const fs::path temporary = path.string() + ".Xy12Zw";
    WriteFile(temporary, c.PartialTemporary ? newText.substr(0, newText.size() / 2) : newText);

    auto profile = Load();

    // The count is 9 or 4 and never the configured 3, which would mean that the section had been
    // lost. No ".corrupt" file may appear either, as the section itself is whole.
    EXPECT_EQ(profile->GetBoosterCount(BoosterType::Bomb), c.Renamed ? 9 : 4);
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt"));
    // A leftover must not stop the next write. One more bomb gives 10 or 5 at the last load.
    profile->AddBooster(BoosterType::Bomb, 1);
    profile->Save();
    // The dead writer's temporary file is never taken for the section.
    EXPECT_EQ(ReadFile(temporary), c.PartialTemporary ? newText.substr(0, newText.size() / 2) : newText);
    EXPECT_EQ(Load()->GetBoosterCount(BoosterType::Bomb), c.Renamed ? 10 : 5);
}

INSTANTIATE_TEST_SUITE_P(Points, InterruptedWrites,
                         ::testing::Values(CrashPoint{"WhileWritingTheTemporary", true, false},
                                           CrashPoint{"AfterTheTemporaryWasSynced", false, false},
                                           CrashPoint{"AfterTheRename", false, true}),
                         [](const ::testing::TestParamInfo<CrashPoint>& p) { return std::string(p.param.Name); });

TEST_F(FolderFixture, AFailedWriteIsReportedNeverThrownAndDoneAtTheNextSave)
{
    auto profile = Load();
    // Puts all sections on the disk first, so that the change below leaves only the settings to be
    // written.
    profile->Save();
    // A folder in place of the file: the rename over it fails.
    const fs::path blocker = Section("SettingsSection");
    fs::remove(blocker);
    fs::create_directories(blocker / "inside");
    // The save runs inside UpdateSoundState. An exception from a failed write would therefore come
    // out of a plain setter and hit whoever changed the switch.
    auto subscription = profile->OnProfileChanged().Subscribe([](UserProfile& p) { p.Save(); });

    EXPECT_NO_THROW(profile->UpdateSoundState(false));
    EXPECT_TRUE(log.Contains(LogType::Error, "SettingsSection.json"));
    // The change lives in the first profile's memory only. Another one loaded now finds no
    // settings file and has sound on.
    EXPECT_TRUE(Load()->IsSoundEnabled());

    fs::remove_all(blocker);
    // Nothing has been changed again. The write happens because a failed section stays marked as
    // unsaved, and dropping that mark too early would lose the player's choice.
    profile->Save();
    EXPECT_FALSE(Load()->IsSoundEnabled());
}

TEST_F(FolderFixture, ABadFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    // A folder so deep that every section's file and its temporary fit the system's path
    // limit and the ".corrupt" name of the longest one does not: that file cannot be moved aside.
    const std::size_t length = PATH_MAX - std::string("/SettingsSection.json.corrupt").size();
    fs::path deep = folder;
    // A single folder name is limited as well, commonly to 255 bytes, so the length is built from
    // several. Each turn adds 201 characters with the slash. The loop ends with 50 to 250 left,
    // which the last name can fill.
    while (length - deep.string().size() > 250)
        deep /= std::string(200, 'd');
    // One less, for the slash that is added before the name.
    deep /= std::string(length - deep.string().size() - 1, 'e');
    const fs::path path = UserProfile::GetSectionPath(deep, "SettingsSection");
    // Cut off in the middle, so the load can't use it and would want to move it aside.
    const std::string damaged = R"({"IsSoundEnabled":false,"IsMusicEnabled":)";
    WriteFile(path, damaged);

    auto profile = UserProfile::LoadUser(config, deep);
    profile->AddBooster(BoosterType::Bomb, 2);
    profile->UpdateMusicState(false);
    profile->Save();

    // The music switch did change and a save was asked for, but the only copy of the unread text
    // is still at this path, so it must stay as it was.
    EXPECT_EQ(ReadFile(path), damaged);
    // Nothing was moved, so the log must not claim that a copy was kept.
    EXPECT_FALSE(log.Contains(LogType::Error, "Kept "));
    EXPECT_TRUE(log.Contains(LogType::Error, "SettingsSection.json"));
    // One blocked section doesn't hold up the others: 3 + 2 = 5 bombs are on the disk.
    EXPECT_EQ(UserProfile::LoadUser(config, deep)->GetBoosterCount(BoosterType::Bomb), 5);

    // Once nothing unread is in the way, the section is saved again.
    fs::remove(path);
    // The music change has been waiting since the save above and needs no second change to be
    // written.
    profile->Save();
    EXPECT_FALSE(UserProfile::LoadUser(config, deep)->IsMusicEnabled());
}

TEST_F(FolderFixture, OnlyTheSectionsThatChangedAreWrittenAgain)
{
    auto profile = Load();
    profile->Save();
    // Inodes are compared rather than texts, because a section written again with the same content
    // would look unchanged by its text. The first save above is needed so that each file has an
    // inode to compare.
    std::map<std::string, std::uint64_t> before;
    for (const char* name : AllSections)
        before[name] = Inode(Section(name));

    // Touches SettingsSection only. The check below works both ways: that file must be a new one
    // and the other three must be the old ones.
    profile->UpdateMusicState(false);
    profile->Save();

    for (const char* name : AllSections)
        EXPECT_EQ(Inode(Section(name)) != before[name], std::string(name) == "SettingsSection") << name;
}

TEST_F(FolderFixture, TheHistoryIsKeptAsItWasGivenWhileTheGamePlaysOn)
{
    NumbersGame game = PlayedGame(3);
    auto profile = Load();
    profile->UpdatePuzzleSate(game.State(), game.RecordedStates());
    // Taken before the next move, as the game goes on adding to its own list.
    const std::size_t saved = game.RecordedStates().size();

    game.ShuffleGrid(false);

    // Makes sure that the shuffle really added a record. Otherwise the last check would pass even
    // if the profile shared the game's list.
    ASSERT_GT(game.RecordedStates().size(), saved);
    EXPECT_EQ(profile->PuzzleStateHistory()->size(), saved);
}

namespace
{
    // Section files written by hand from states of a played game.
    struct SavedGames : FolderFixture
    {
        NumbersGame game = PlayedGame(3);

        // Uses the section's own writer, so these files differ from real ones only where a test
        // wants them to.
        static std::string State(const NumbersState& state)
        {
            return Korvane::Orlath::Profile::Sections::PuzzleSection::WriteState(state).dump();
        }

        // Both arguments are pasted in as JSON and not quoted, so a caller has to pass complete
        // JSON values.
        void WritePuzzle(const std::string& state, const std::string& history)
        {
            WriteFile(Section("PuzzleSection"),
                      R"({"State":)" + state + R"(,"History":)" + history + R"(,"LastMaxCreatedId":3})");
        }
    };
}

TEST_F(SavedGames, UndoRecordsThatCannotBeUndoneIntoAreDropped)
{
    const auto& played = game.RecordedStates();
    // The first and last record are used below as the two good ones. With a single record they
    // would be the same, and a mixed-up order would go unseen.
    ASSERT_GE(played.size(), 2u);
    auto wide = DefaultLevel();
    // Six columns instead of the default five: a record that is well formed but doesn't fit the
    // board.
    wide->SetColumns(6);
    const NumbersState otherSize(*wide);
    const std::string first = State(*played.front().State);
    const std::string last = State(*played.back().State);
    // Six records, of which the first and the last are good. Between them stand an unknown action
    // 42, a board of another size, a state without cells and a record without a state. Undoing
    // into any of these would leave the game without a usable board, so two must remain.
    const std::vector<std::string> records = {
        R"({"Action":1,"State":)" + first + "}",
        R"({"Action":42,"State":)" + first + "}",
        R"({"Action":2,"State":)" + State(otherSize) + "}",
        R"({"Action":5,"State":{"Score":1}})",
        R"({"Action":2})",
        R"({"Action":7,"State":)" + last + "}",
    };
    std::string list;
    // The first record opens the list with a bracket and the later ones put a comma in front. The
    // closing bracket is added when the file is written.
    for (const auto& record : records)
        list += (list.empty() ? "[" : ",") + record;
    WritePuzzle(State(*game.State()), list + "]");

    auto profile = Load();

    ASSERT_TRUE(profile->PuzzleState());
    const auto& history = profile->PuzzleStateHistory();
    ASSERT_TRUE(history);
    // The survivors keep their order, which undo relies on. Action 1 was Shrink and action 7 was
    // Undo.
    ASSERT_EQ(history->size(), 2u);
    EXPECT_EQ(history->front().Action, NumbersAction::Shrink);
    EXPECT_TRUE(*history->front().State == *played.front().State);
    EXPECT_EQ(history->back().Action, NumbersAction::Undo);
    // Dropping records changes the file, so the original is kept aside even though the board
    // itself was good.
    EXPECT_TRUE(fs::exists(Section("PuzzleSection").string() + ".corrupt"));
}

namespace
{
    // A way to write the saved state and whether the service should offer to continue from it.
    // State gets a played game, so a case can start from a good text and spoil one thing in it.
    struct ContinueCase
    {
        const char* Name;
        std::function<std::string(const NumbersGame&)> State;
        bool CanContinue;
    };

    class ContinuedGames : public ProfileFixture, public ::testing::WithParamInterface<ContinueCase>
    {
    };

    std::string StateText(const NumbersState& state)
    {
        return Korvane::Orlath::Profile::Sections::PuzzleSection::WriteState(state).dump();
    }

    // Swaps the grid and leaves score, moves and the rest as they were, so the grid alone decides
    // the result.
    std::string WithCells(const NumbersGame& game, const std::string& cells)
    {
        auto json = nlohmann::ordered_json::parse(StateText(*game.State()));
        json["Cells"] = nlohmann::ordered_json::parse(cells);
        return json.dump();
    }
}

TEST_P(ContinuedGames, OnlyAPlayableSavedGameOfTheLevelsSizeContinues)
{
    const ContinueCase& c = GetParam();
    const NumbersGame game = PlayedGame(2);
    // The file has to be there before the start. A null history is allowed: a game without undo
    // records can still be continued.
    WriteFile(Section("PuzzleSection"), R"({"State":)" + c.State(game) + R"(,"History":null,"LastMaxCreatedId":3})");

    Start();

    EXPECT_EQ(profiles.CanContinueGame(), c.CanContinue);
    if (c.CanContinue)
    {
        // Another seed than the one PlayedGame uses, so that an equal board has to come from the
        // saved state and can't be the result of dealing the same one again.
        NumbersGame continued(DefaultLevel(), 9);
        continued.InitializeGame(Profile().PuzzleState());
        EXPECT_TRUE(*continued.State() == *Profile().PuzzleState());
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ContinuedGames,
    ::testing::Values(ContinueCase{"Playable", [](const NumbersGame& g) { return StateText(*g.State()); }, true},
                      ContinueCase{"NoGrid",
                                   [](const NumbersGame& g) {
                                       auto json = nlohmann::ordered_json::parse(StateText(*g.State()));
                                       json.erase("Cells");
                                       return json.dump();
                                   },
                                   false},
                      ContinueCase{"RaggedGrid",
                                   [](const NumbersGame& g) {
                                       // The stated size is right for the level, 5 x 7, but none
                                       // of the five columns has a cell in it.
                                       return WithCells(g, R"({"Columns":5,"Rows":7,"Cells":[[],[],[],[],[]]})");
                                   },
                                   false},
                      ContinueCase{"SizeLargerThanItsCells",
                                   [](const NumbersGame& g) {
                                       // The stated size has to be checked against the cells that
                                       // are there before any memory is set aside for it. A board
                                       // of 2147483647 rows must be turned down and not built.
                                       return WithCells(g, R"({"Columns":1,"Rows":2147483647,"Cells":[[]]})");
                                   },
                                   false},
                      ContinueCase{"AnotherSize",
                                   [](const NumbersGame&) {
                                       // A complete game that could be played on its own board. It
                                       // is refused because its six columns don't match the
                                       // level's five.
                                       auto wide = DefaultLevel();
                                       wide->SetColumns(6);
                                       NumbersGame other(wide, 4);
                                       other.InitializeGame(nullptr);
                                       return StateText(*other.State());
                                   },
                                   false},
                      ContinueCase{"NoMoves",
                                   [](const NumbersGame&) { return StateText(NumbersState(*DefaultLevel())); }, false},
                      ContinueCase{"UnknownCell",
                                   [](const NumbersGame& g) {
                                       auto json = nlohmann::ordered_json::parse(StateText(*g.State()));
                                       // A kind of scoring that doesn't exist, in one cell. A
                                       // single bad cell is enough to refuse the whole board.
                                       json["Cells"]["Cells"][0][0]["Scoring"] = 9;
                                       return json.dump();
                                   },
                                   false},
                      ContinueCase{"ReversedSpawnWindow",
                                   [](const NumbersGame& g) {
                                       auto json = nlohmann::ordered_json::parse(StateText(*g.State()));
                                       // The lower bound lies above the upper one, so no new tile
                                       // could be picked from the range.
                                       json["MinPossibleId"] = 6;
                                       json["MaxPossibleId"] = 2;
                                       return json.dump();
                                   },
                                   false}),
    [](const ::testing::TestParamInfo<ContinueCase>& p) { return std::string(p.param.Name); });

TEST_F(ProfileFixture, APendingWriteIsDoneWhenTheAppLosesFocusQuitsOrTheServiceEnds)
{
    Start();
    // A folder in the section's place makes every write of it fail until it goes.
    const fs::path section = Section("GeneralSection");
    // Leaves the service with a change that it tried to write and couldn't. Each call also raises
    // the level by one, so after the second and third call the file must say 2 and 3.
    auto failOneWrite = [&] {
        fs::remove(section);
        fs::create_directories(section / "blocker");
        Profile().IncreaseCurrentLevel();
        // Flush waits for the write and returns false because it failed. The change then stays
        // pending.
        EXPECT_FALSE(Profile().Flush());
        ASSERT_FALSE(fs::is_regular_file(section));
        // Clears the way without telling the profile. The write that follows can then only come
        // from the event under test.
        fs::remove_all(section);
    };

    failOneWrite();
    // The focus change is taken up by the frame that runs next, so the file can't be checked
    // before that. Quitting works the same way.
    root.engine.GetInput().Focus(false);
    root.engine.RunFrame();
    EXPECT_TRUE(fs::is_regular_file(section));

    failOneWrite();
    root.engine.GetInput().Quit();
    root.engine.RunFrame();
    EXPECT_EQ(UserProfile::LoadUser({}, Folder())->CurrentLevel(), 2);

    failOneWrite();
    // Ends the services without a frame in between, so the write has to be finished by the time
    // this returns.
    root.context->Dispose();
    EXPECT_EQ(UserProfile::LoadUser({}, Folder())->CurrentLevel(), 3);
}

namespace
{
    // A board of two cells, by hand.
    std::shared_ptr<const NumbersState> SmallState(std::uint64_t score, std::int16_t id)
    {
        auto level = DefaultLevel();
        level->SetColumns(2);
        level->SetRows(1);
        auto state = std::make_shared<NumbersState>(*level);
        state->SetScore(score);
        state->SetMoves(4);
        state->SetMaxCreatedId(id);
        // Only the first of the two cells is filled, so the text below shows both a used cell and
        // an empty one.
        state->Cells()[{0, 0}] = Korvane::Puzzles::Numbers::NumbersCell(
            id, Korvane::Puzzles::Numbers::Scoring::PowerOfTwo, Korvane::Puzzles::Numbers::Conduct::Normal, 1, 2);
        return state;
    }
}

TEST_F(FolderFixture, SectionFilesHoldTheirKeysInDeclarationOrder)
{
    auto profile = Load();
    // The changes are made in another order than the keys have in the file: the level comes before
    // NoAds here and after it there. The order must come from the section and not from the history
    // of changes.
    profile->AddBooster(BoosterType::Bomb, 4);
    profile->IncreaseCurrentLevel();
    profile->IncreaseCurrentLevel();
    profile->UpdateNoAds(true);
    profile->UpdateInAppStatus(Quorvex::InAppStatus::Purchased);
    profile->UpdateMusicState(false);
    // Two is passed before one, and the file lists them as [2,1]: tutorials are kept in the order
    // they were passed and aren't sorted.
    profile->SetTutorialPassed(TutorialID::CreateMagnet);
    profile->SetTutorialPassed(TutorialID::ShrinkGroup);
    // Storing this state also sets BestScore to 12. The record in the history has a score of 4 and
    // no effect on the best.
    profile->UpdatePuzzleSate(SmallState(12, 3), UserProfile::History{{NumbersAction::Shrink, SmallState(4, 2)}});
    profile->UpdateLastMaxTile(3);
    profile->Save();

    // The whole text is compared, so a renamed key, another order or added spaces would fail. The
    // values follow from the changes: 3 + 4 = 7 bombs, two level steps, and a purchase time of 0
    // because none was made.
    EXPECT_EQ(
        ReadFile(Section("GeneralSection")),
        R"({"BestScore":12,"Boosters":{"Shuffle":1,"Switch":2,"Bomb":7,"Undo":4},"NoAds":true,"CurrentLevel":2,"InAppStatus":1,"LastPurchase":0})");
    EXPECT_EQ(ReadFile(Section("SettingsSection")),
              R"({"IsSoundEnabled":true,"IsMusicEnabled":false,"IsVibrationEnabled":true,"Environment":1})");
    EXPECT_EQ(ReadFile(Section("TutorialSection")), R"({"FinishedTutorials":[2,1]})");
    const std::string emptyCell = R"({"Id":-1,"Conduct":0,"Scoring":0,"Group":0,"FreezeLevel":0})";
    // Builds the text for SmallState. Cells are grouped by column, so two columns of one row give
    // two lists of one cell each: the filled one and the empty one with id -1.
    auto state = [&](int score, int id) {
        return R"({"Score":)" + std::to_string(score) +
               R"(,"Moves":4,"CurrentRangeMoves":0,"MovesForNextFreeze":0,"MinPossibleId":1,"MaxPossibleId":4,"MaxCreatedId":)" +
               std::to_string(id) + R"(,"FreezeCounter":0,"Cells":{"Columns":2,"Rows":1,"Cells":[[{"Id":)" +
               std::to_string(id) + R"(,"Conduct":0,"Scoring":1,"Group":1,"FreezeLevel":2}],[)" + emptyCell + "]]}}";
    };
    EXPECT_EQ(ReadFile(Section("PuzzleSection")), R"({"State":)" + state(12, 3) +
                                                      R"(,"History":[{"Action":1,"State":)" + state(4, 2) +
                                                      R"(}],"LastMaxCreatedId":3})");
}

TEST_F(FolderFixture, WithoutAGameThePuzzleFileHoldsNulls)
{
    auto profile = Load();
    profile->Save();

    // The keys stay and hold null. Leaving them out would make an empty profile look like a file
    // that has lost its parts.
    EXPECT_EQ(ReadFile(Section("PuzzleSection")), R"({"State":null,"History":null,"LastMaxCreatedId":0})");
}

TEST(PuzzleText, IsTheSectionsJsonThroughAWholePlay)
{
    using Korvane::Orlath::Profile::Sections::PuzzleSection;
    NumbersGame game(DefaultLevel(), 11);
    game.InitializeGame(nullptr);
    PuzzleSection section;
    // Text and Write are two ways to the same JSON, and the result must be equal to the last
    // character. An indent of -1 means everything on one line, 2 means the spread-out form.
    auto expectTheJson = [&section](const std::string& when, std::initializer_list<int> indents = {-1}) {
        for (int indent : indents)
            EXPECT_EQ(section.Text(indent),
                      section.Write().dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
                << when << ", indent " << indent;
    };
    expectTheJson("no game", {-1, 2});
    section.State = game.State();
    // An empty list isn't the same as no list: it has to be written as [] where the step before
    // had null.
    section.History.emplace();
    expectTheJson("no records", {-1, 2});

    // Past the records the level keeps, so the oldest ones go; undos take the newest.
    for (int round = 0; round < 140; ++round)
    {
        const auto& state = *game.State();
        bool moved = false;
        // Every ninth round tries an undo: rounds 8, 17 and so on up to 134, fifteen in all. The
        // other 125 rounds merge or shuffle, which is enough to go past the 100 records that are
        // kept.
        if (round % 9 == 8)
            moved = game.UndoGrid().has_value();
        for (auto p : state.GetPlayableCoords())
            if (!moved && state(p.x, p.y).InGroup() && !state(p.x, p.y).IsFrozen())
                moved = !game.ShrinkGroup(p).empty();
        if (!moved)
            game.ShuffleGrid(false);
        // The same section object is used in each round. Anything it has built for an earlier
        // state or record must not turn up in the text of a later one.
        section.State = game.State();
        section.History = game.RecordedStates();
        section.LastMaxCreatedId = round;
        expectTheJson("round " + std::to_string(round));
    }
    // Shows that the limit was reached, so the rounds did cover the case where the oldest record
    // goes.
    ASSERT_EQ(game.RecordedStates().size(), 100u);

    // A copy shares what was built, and a record without a state is null.
    PuzzleSection copy = section;
    // The record is added to the copy only. Both objects are checked afterwards, as shared parts
    // must not carry a change from one to the other.
    copy.History->push_back({NumbersAction::Shuffle, nullptr});
    EXPECT_EQ(copy.Text(-1), copy.Write().dump());
    expectTheJson("the whole history", {-1, 2});
    // The history is still full here, so the text has a null state followed by a hundred records.
    section.State = nullptr;
    expectTheJson("no state");
}

TEST_F(FolderFixture, ChangesMadeTogetherAreSavedOnceAtTheirEnd)
{
    const NumbersGame game = PlayedGame(4);
    auto profile = Load();
    profile->Save();
    // The text without a game. It is compared with what the file holds in the middle of the
    // changes.
    const std::string before = ReadFile(Section("PuzzleSection"));
    int raised = 0;
    auto subscription = profile->OnProfileChanged().Subscribe([&](UserProfile& p) {
        ++raised;
        p.Save();
    });

    std::string inside;
    // The inner call ends before the file is read, and the file must still have its old text. Only
    // the end of the outermost call may write, or the disk could hold the new board with the old
    // last tile.
    profile->ChangeTogether([&] {
        profile->UpdatePuzzleSate(game.State(), game.RecordedStates());
        profile->ChangeTogether([&] { profile->UpdateLastMaxTile(7); });
        inside = ReadFile(Section("PuzzleSection"));
    });

    // Two updates give two events, one each. Grouping holds back the writing and doesn't swallow
    // events.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(inside, before);
    const auto saved = Load();
    EXPECT_EQ(saved->LastMaxCreatedId(), 7);
    ASSERT_TRUE(saved->PuzzleState());
    EXPECT_TRUE(*saved->PuzzleState() == *game.State());
    EXPECT_EQ(saved->BestScore(), game.State()->Score());
}

TEST_F(FolderFixture, ChangesMadeTogetherThatThrowAreSavedAsFarAsTheyGot)
{
    auto profile = Load();
    auto subscription = profile->OnProfileChanged().Subscribe([](UserProfile& p) { p.Save(); });

    // There is one shuffle: the first consume leaves 0 and the second throws. The exception has to
    // reach the caller, and the changes made before it are neither undone nor lost.
    EXPECT_THROW(profile->ChangeTogether([&] {
        profile->UpdateMusicState(false);
        profile->ConsumeBooster(BoosterType::Shuffle);
        profile->ConsumeBooster(BoosterType::Shuffle);
    }),
                 Korvane::Utilities::InvalidOperationException);

    // The save at the end of the group must also happen when the group is left by an exception.
    const auto saved = Load();
    EXPECT_FALSE(saved->IsMusicEnabled());
    EXPECT_EQ(saved->GetBoosterCount(BoosterType::Shuffle), 0);
    // Saving goes on as before.
    profile->UpdateSoundState(false);
    // If the group still counted as open after the exception, this save would be put off and sound
    // would load as on.
    EXPECT_FALSE(Load()->IsSoundEnabled());
}
