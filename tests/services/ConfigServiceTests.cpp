#include "DeviceServicesSupport.h"

#include "platform/sdk/FirebaseAppStandIn.h"
#include "platform/sdk/FirebaseRemoteConfigStandIn.h"
#include "platform/sdk/LocalSettings.h"
#include "services/AppService.h"
#include "services/ConfigService.h"
#include "services/FirebaseRemoteConfigProvider.h"
#include "services/FirebaseService.h"
#include "services/ModulesHistory.h"

using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Configs;
using Platform::FirebaseRemoteConfigStandIn;
using Platform::LogType;
using ServerValues = std::map<std::string, std::string, std::less<>>;

namespace
{
    const char* const StartWarning =
        "Cant load data from remote config during initialization. Default values will be used for now.";
    const char* const MenuWarning = "Cant load data from remote config. Default values will be used.";

    const std::string SmallConfig = R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}],
        "Profile": {"DefaultBombsCount": 2, "DefaultUndoCount": 9}})";

    struct RemoteFixture : ::testing::Test
    {
        DeviceTest::Root root;
        Modules::ModulesHistory history;
        FirebaseRemoteConfigStandIn& sdk = FirebaseRemoteConfigStandIn::DefaultInstance();
        ConfigService& service = root.Add<ConfigService>();

        RemoteFixture()
        {
            sdk.Reset();
            Platform::LocalSettings::Use(Platform::LocalSettings(ServerValues{}));
            root.Bind(history);
            service.SetConfigText(SmallConfig);
        }
        ~RemoteFixture() override
        {
            sdk.Reset();
            Platform::LocalSettings::Reset();
        }

        // Loads the service, running frames until it has loaded or the frames run out.
        void Load(int frames = 10)
        {
            if (!root.context->HasRun())
                root.context->Run();
            auto load = service.Load();
            root.engine.RunUntil([&] { return load.IsCompleted(); }, frames);
            ASSERT_TRUE(load.IsCompleted());
        }

        // Past the cache of the last fetch (3 minutes in development builds).
        void WaitOutTheFetchCache() { root.engine.RunFrames(64 * 181); }

        LevelConfig& Level() { return service.Config().FirstLevel(); }
        std::vector<std::string> Warnings() const
        {
            std::vector<std::string> lines;
            for (const auto& entry : root.log.Entries())
                if (entry.Type == LogType::Warning)
                    lines.push_back(entry.Message);
            return lines;
        }
    };
}

TEST_F(RemoteFixture, RemoteValuesApplyAtStartAndAgainAtEveryMenuEntry)
{
    sdk.SetServerValues({{"rows_count", "8"},
                         {"qte_timeout", "60"},
                         {"default_boosters_count", "7"},
                         {"neighbor_unfreeze", "true"},
                         {"revive_button_seconds", "4.5"},
                         {"boosters_for_reward", "3"}});
    Load();

    ASSERT_TRUE(service.IsLoaded());
    EXPECT_EQ(Level().Rows(), 8);
    EXPECT_EQ(Level().Columns(), 5);
    EXPECT_TRUE(Level().NeighborUnfreeze());
    const auto& marketing = service.Config().Marketing();
    EXPECT_EQ(marketing.QteTimeout, 60);
    EXPECT_EQ(marketing.ReviveBtnFadeTime, 4.5f);
    EXPECT_EQ(marketing.CountGivenForAd, 3);
    const auto& profile = service.Config().Profile();
    for (int count : {profile.DefaultBombsCount, profile.DefaultSwitchesCount, profile.DefaultShufflesCount,
                      profile.DefaultUndoCount})
        EXPECT_EQ(count, 7);

    sdk.SetServerValues({{"rows_count", "9"}});
    WaitOutTheFetchCache();
    history.TrackModule(Modules::ModulesHistory::MenuModuleName);
    root.engine.RunFrame();

    EXPECT_EQ(Level().Rows(), 9);
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(RemoteFixture, WithoutServerValuesTheRegisteredDefaultsApplyAndTheBoosterCountsFollowTheBombs)
{
    Load();

    EXPECT_EQ(sdk.GetValue("rows_count").StringValue, "7");
    EXPECT_EQ(sdk.GetValue("rows_count").Source, FirebaseRemoteConfigStandIn::ValueSource::Default);
    EXPECT_EQ(sdk.GetValue("revive_button_seconds").StringValue, "7");
    EXPECT_EQ(sdk.GetValue("movable_frozen_cell").StringValue, "false");
    const auto& profile = service.Config().Profile();
    EXPECT_EQ(profile.DefaultUndoCount, 2);
    EXPECT_EQ(profile.DefaultShufflesCount, 2);
    EXPECT_EQ(sdk.Settings().FetchTimeoutInMilliseconds, 3000u);
    EXPECT_EQ(sdk.Settings().MinimumFetchIntervalInMilliseconds, 3u * 60 * 1000);
}

namespace
{
    struct FailedFetch
    {
        const char* Name;
        FirebaseRemoteConfigStandIn::FetchMode Mode;
    };

    class RemoteFailures : public RemoteFixture, public ::testing::WithParamInterface<FailedFetch>
    {
    };
}

TEST_P(RemoteFailures, AFailedFetchKeepsTheValuesAndWarns)
{
    sdk.SetServerValues({{"rows_count", "8"}});
    sdk.SetFetchMode(GetParam().Mode);
    Load(64 * 4);
    ASSERT_TRUE(service.IsLoaded());
    EXPECT_EQ(Level().Rows(), 7);
    EXPECT_EQ(Warnings(), std::vector<std::string>{StartWarning});

    WaitOutTheFetchCache();
    history.TrackModule(Modules::ModulesHistory::MenuModuleName);
    root.engine.RunFrames(64 * 4);

    EXPECT_EQ(Level().Rows(), 7);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{StartWarning, MenuWarning}));
}

INSTANTIATE_TEST_SUITE_P(Modes, RemoteFailures,
                         ::testing::Values(FailedFetch{"Fails", FirebaseRemoteConfigStandIn::FetchMode::Fail},
                                           FailedFetch{"IsCancelled", FirebaseRemoteConfigStandIn::FetchMode::Cancel},
                                           FailedFetch{"NeverAnswers", FirebaseRemoteConfigStandIn::FetchMode::Hang}),
                         [](const ::testing::TestParamInfo<FailedFetch>& p) { return std::string(p.param.Name); });

namespace
{
    // A provider whose fetch never calls back.
    class SilentProvider final : public IRemoteConfigProvider
    {
    public:
        Platform::Task<> Initialize(std::int16_t, std::uint64_t, const GameConfig&) override
        {
            return Platform::CompletedTask();
        }
        void FetchConfig(std::function<void(bool)> callback) override { Held.push_back(std::move(callback)); }
        std::int32_t GetInt(const std::string&, std::int32_t value) override { return value; }
        float GetFloat(const std::string&, float value) override { return value; }
        std::string GetString(const std::string&, const std::string& value) override { return value; }
        bool GetBool(const std::string&, bool value) override { return value; }

        std::vector<std::function<void(bool)>> Held;
    };
}

TEST_F(RemoteFixture, AProviderThatNeverAnswersDoesNotHoldUpTheStart)
{
    SilentProvider provider;
    root.installer->Bindings.push_back([&](Platform::DiContainer& c) { c.Bind<IRemoteConfigProvider>(provider); });
    Load(64 * 4);

    EXPECT_TRUE(service.IsLoaded());
    EXPECT_EQ(Warnings(), std::vector<std::string>{StartWarning});
    // A late answer changes nothing.
    provider.Held.front()(true);
    EXPECT_EQ(Warnings(), std::vector<std::string>{StartWarning});
}

namespace
{
    struct BadRemoteValue
    {
        const char* Name;
        const char* Key;
        const char* Value;
        const char* Warning;
    };

    class RemoteRefusals : public RemoteFixture, public ::testing::WithParamInterface<BadRemoteValue>
    {
    };
}

TEST_P(RemoteRefusals, ARemoteValueThatCannotBeUsedIsRefusedAndTheValueKept)
{
    const BadRemoteValue& c = GetParam();
    sdk.SetServerValues({{c.Key, c.Value}});
    Load();
    const GameConfig& config = service.Config();
    const GameConfig defaults;
    const LevelConfig level;

    EXPECT_EQ(Level().Rows(), level.Rows());
    EXPECT_EQ(Level().MinCellsInGroup(), level.MinCellsInGroup());
    EXPECT_EQ(Level().PotRange(), level.PotRange());
    EXPECT_EQ(Level().NeighborUnfreeze(), level.NeighborUnfreeze());
    EXPECT_EQ(config.Marketing().QteTimeout, defaults.Marketing().QteTimeout);
    EXPECT_EQ(config.Marketing().QteShowTimeSeconds, defaults.Marketing().QteShowTimeSeconds);
    EXPECT_EQ(config.Marketing().ReviveBtnFadeTime, defaults.Marketing().ReviveBtnFadeTime);
    EXPECT_EQ(config.Marketing().CountGivenForAd, defaults.Marketing().CountGivenForAd);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings().front().substr(0, std::string(c.Warning).size()), c.Warning);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RemoteRefusals,
    ::testing::Values(
        BadRemoteValue{"NotANumber", "rows_count", "eight",
                       "Something wrong when trying to get rows_count key from FirebaseRemoteConfigProvider\n Inner "
                       "message=Input string was not in a correct format."},
        BadRemoteValue{"Empty", "qte_timeout", "",
                       "Something wrong when trying to get qte_timeout key from FirebaseRemoteConfigProvider\n Inner "
                       "message=String value of qte_timeout is null or empty."},
        BadRemoteValue{"BeyondInt32", "qte_timeout", "2147483648",
                       "Something wrong when trying to get qte_timeout key from FirebaseRemoteConfigProvider\n Inner "
                       "message=Value was either too large or too small for an Int32."},
        BadRemoteValue{"BeyondSixteenBits", "rows_count", "65544",
                       "The remote value 65544 of rows_count is refused (it doesn't fit a 16-bit integer); the current "
                       "value 7 is kept."},
        BadRemoteValue{"BoardTooLarge", "rows_count", "12",
                       "The remote value 12 of rows_count is refused (outside 4 to 10)"},
        BadRemoteValue{"GroupOfOne", "min_tiles_group", "1",
                       "The remote value 1 of min_tiles_group is refused (outside 2 to 10)"},
        BadRemoteValue{"EmptyWindow", "pot_range", "0",
                       "The remote value 0 of pot_range is refused (PotRange: the spawn window of width 0 is empty)"},
        BadRemoteValue{"OfferTooShort", "qte_show_seconds", "5", "The remote value 5 of qte_show_seconds is refused"},
        BadRemoteValue{"RewardTooLarge", "boosters_for_reward", "40000",
                       "The remote value 40000 of boosters_for_reward"},
        BadRemoteValue{"NotASwitch", "neighbor_unfreeze", "maybe",
                       "Something wrong when trying to get neighbor_unfreeze"},
        BadRemoteValue{
            "TimeOverflow", "revive_button_seconds", "1e50",
            "Something wrong when trying to get revive_button_seconds key from FirebaseRemoteConfigProvider\n Inner "
            "message=Value was either too large or too small for a Single."}),
    [](const ::testing::TestParamInfo<BadRemoteValue>& p) { return std::string(p.param.Name); });

TEST(RemoteTypedReads, ReadTheTextTheWayTheKeyNeeds)
{
    Platform::Engine engine;
    auto& sdk = FirebaseRemoteConfigStandIn::DefaultInstance();
    sdk.Reset();
    sdk.SetServerValues({{"a", " +8 "},
                         {"b", "-3"},
                         {"c", "7.25"},
                         {"d", "1e3"},
                         {"e", "TRUE"},
                         {"f", "0"},
                         {"g", "nan"},
                         {"h", "some text"}});
    FirebaseRemoteConfigProvider provider;
    bool fetched = false;
    provider.FetchConfig([&](bool ok) { fetched = ok; });
    engine.RunFrame();
    ASSERT_TRUE(fetched);
    sdk.ActivateAsync();

    EXPECT_EQ(provider.GetInt("a", 0), 8);
    EXPECT_EQ(provider.GetInt("b", 0), -3);
    EXPECT_EQ(provider.GetInt("c", 5), 5);
    EXPECT_EQ(provider.GetFloat("c", 0), 7.25f);
    EXPECT_EQ(provider.GetFloat("d", 0), 1000.0f);
    EXPECT_EQ(provider.GetFloat("g", 2.5f), 2.5f);
    EXPECT_TRUE(provider.GetBool("e", false));
    EXPECT_FALSE(provider.GetBool("f", true));
    EXPECT_TRUE(provider.GetBool("h", true));
    EXPECT_EQ(provider.GetString("h", ""), "some text");
    EXPECT_EQ(provider.GetString("missing", "fallback"), "fallback");
    sdk.Reset();
}

TEST_F(RemoteFixture, ItBindsExactlyTheEightSectionsAndStopsListeningWhenTerminated)
{
    Load();
    auto& container = root.context->Container();
    const GameConfig& config = service.Config();
    EXPECT_EQ(container.TryResolve<GameConfig>(), &config);
    EXPECT_EQ(container.TryResolve<AnalyticsConfig>(), &config.Analytics());
    EXPECT_EQ(container.TryResolve<AudioConfig>(), &config.Audio());
    EXPECT_EQ(container.TryResolve<MarketingConfig>(), &config.Marketing());
    EXPECT_EQ(container.TryResolve<ProfileConfig>(), &config.Profile());
    EXPECT_EQ(container.TryResolve<PuzzleConfig>(), &config.Puzzle());
    EXPECT_EQ(container.TryResolve<TutorialConfig>(), &config.Tutorial());
    EXPECT_EQ(container.TryResolve<SpecificPlatformConfig>(), &config.SpecificPlatform());
    EXPECT_EQ(container.TryResolve<RemoteConfig>(), nullptr);
    EXPECT_EQ(container.TryResolve<MaxConfig>(), nullptr);
    EXPECT_EQ(container.TryResolve<LevelConfig>(), nullptr);

    const int fetches = sdk.FetchCount();
    root.context->Dispose();
    history.TrackModule(Modules::ModulesHistory::MenuModuleName);
    EXPECT_TRUE(service.Terminated());
    EXPECT_EQ(sdk.FetchCount(), fetches);
}

TEST(ConfigDefaults, AConfigurationThatCannotBeUsedIsLoggedOnceAndTheBuiltInDefaultsArePlayed)
{
    // One fresh service per case.
    struct Start : RemoteFixture
    {
        void TestBody() override {}
    };
    struct Case
    {
        std::string Text;
        const char* Cause;
    };
    const Case cases[] = {
        {"{}", "'Levels': the configuration has no level"},
        {"", "is not JSON"},
        {R"({"Levels": [{"NumbersRangeParamsConfigs": [{}], "Rows)", "is not JSON"},
        {"[1]", "expected an object"},
        {R"({"Levels": [{"NumbersRangeParamsConfigs": [{}], "Columns": 1e300}]})", "'Levels[0].Columns'"},
        {R"({"Levels": [{"NumbersRangeParamsConfigs": [{"MaxFreezeLevel": -1}]}]})", "MaxFreezeLevel"},
        {"{\"Levels\": " + std::string(3000, '[') + std::string(3000, ']') + "}", "'Levels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Cause);
        Start fixture;
        fixture.service.SetConfigText(c.Text);
        fixture.Load();

        EXPECT_TRUE(fixture.service.IsLoaded());
        ASSERT_TRUE(fixture.service.HasConfig());
        const auto& levels = fixture.service.Config().Levels();
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels.front()->Columns(), 5);
        EXPECT_EQ(levels.front()->FindProblem(), std::nullopt);
        std::size_t lines = 0;
        for (const auto& entry : fixture.root.log.Entries())
            if (entry.Message.find("built-in defaults") != std::string::npos)
            {
                ++lines;
                EXPECT_NE(entry.Message.find(c.Cause), std::string::npos) << entry.Message;
            }
        EXPECT_EQ(lines, 1u);
    }
}

TEST_F(RemoteFixture, KeysAndSecretsComeFromTheSettingsAndAreNeverLogged)
{
    Platform::LocalSettings::Use(Platform::LocalSettings({{"AdSdkKey", "ad-key-123"},
                                                          {"FlurryIosApiKey", "FLURRY1"},
                                                          {"AdjustSecretGPS", "1, 2,3,4,-5"},
                                                          {"AdjustSecretIOS", "secret-text"}}));
    Load();

    const auto& config = service.Config();
    EXPECT_EQ(config.Marketing().AdSdkKey, "ad-key-123");
    EXPECT_EQ(config.Analytics().FlurryIosApiKey, "FLURRY1");
    EXPECT_EQ(config.Marketing().AdjustSecretGPS, (AdjustSecret{1, 2, 3, 4, -5}));
    EXPECT_TRUE(config.Marketing().AdjustSecretIOS.IsEmpty());
    EXPECT_TRUE(root.log.Contains(LogType::Error, "The setting AdjustSecretIOS is not five integers"));
    for (const char* secret : {"ad-key-123", "FLURRY1", "secret-text"})
        EXPECT_FALSE(root.log.Contains(secret)) << secret;
}

TEST(LocalSettingsNames, TheEnvironmentNameOfASetting)
{
    EXPECT_EQ(Platform::LocalSettings::EnvironmentName("AdSdkKey"), "NUMBERS_AD_SDK_KEY");
    EXPECT_EQ(Platform::LocalSettings::EnvironmentName("AdjustSecretGPS"), "NUMBERS_ADJUST_SECRET_GPS");
    EXPECT_EQ(Platform::LocalSettings::EnvironmentName("RemoteConfigFile"), "NUMBERS_REMOTE_CONFIG_FILE");
}

namespace
{
    struct FirebaseFixture : ::testing::Test
    {
        DeviceTest::Root root;
        Platform::FirebaseAppStandIn& sdk = Platform::FirebaseAppStandIn::DefaultInstance();
        AppService& app = root.Add<AppService>();
        FirebaseService& firebase = root.Add<FirebaseService>();

        FirebaseFixture() { sdk.Reset(); }
        ~FirebaseFixture() override { sdk.Reset(); }

        void Start()
        {
            root.Load(app);
            root.Load(firebase);
        }
    };
}

TEST_F(FirebaseFixture, AnAvailableSdkStartsAnalyticsTheCrashReporterAndItsFailureReports)
{
    Start();

    EXPECT_TRUE(firebase.IsLoaded());
    EXPECT_EQ(sdk.DependencyChecks(), 1);
    EXPECT_TRUE(sdk.AnalyticsCollectionEnabled());
    EXPECT_FALSE(app.UserId().empty());
    EXPECT_EQ(sdk.CrashlyticsUserId(), app.UserId());
    Platform::Log::Exception(std::runtime_error("nobody awaited this"));
    EXPECT_EQ(sdk.ReportedExceptions(), std::vector<std::string>{"nobody awaited this"});
}

TEST_F(FirebaseFixture, AnUnavailableSdkIsReportedAndNothingElseStarts)
{
    sdk.SetDependencyStatus(Platform::FirebaseAppStandIn::DependencyStatus::UnavailableMissing);
    Start();

    EXPECT_TRUE(firebase.IsLoaded());
    EXPECT_TRUE(root.log.Contains(
        LogType::Error,
        "[ERROR][FirebaseService]: Could not resolve all app-platform SDK dependencies: UnavailableMissing"));
    EXPECT_FALSE(sdk.AnalyticsCollectionEnabled());
    EXPECT_EQ(sdk.CrashlyticsUserId(), "");
    Platform::Log::Exception(std::runtime_error("unreported"));
    EXPECT_TRUE(sdk.ReportedExceptions().empty());
}
