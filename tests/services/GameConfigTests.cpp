/*
 * Checks how the game configuration is built from defaults and JSON, and which input it refuses.
 * Default tests walk each section's field table and compare names, order and values, so a field
 * added, moved or changed shows up at once. Reading tests overlay partial JSON on those defaults.
 * Refusal tests expect a SerializationException whose message begins with the path of the
 * offending key. The last tests play the shipped asset and check that the engine's list of ranges
 * keeps pointing into the level that owns it.
 */
#include "platform/storage/AtomicFile.h"
#include "rules/NumbersGame.h"
#include "services/GameConfig.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Korvane::Orlath::Configs;
using Korvane::Orlath::Audio::SoundType;
using Korvane::Orlath::Tutorial::TutorialID;
using Korvane::Puzzles::Numbers::Scoring;
using Korvane::Utilities::Coordinate;
using Korvane::Utilities::SerializationException;

namespace
{
    using Values = std::vector<std::pair<std::string, std::string>>;

    // Every field of the class's table, in table order: simple ones with their value, the
    // others marked "*".
    template <class C>
    Values FieldValues(const C& object)
    {
        Values values;
        for (const auto& field : C::Fields())
        {
            // Stands for a field with custom reading, which has no plain member to print. Such
            // fields need a check of their own next to the table comparison.
            std::string text = "*";
            std::visit(
                [&](auto member) {
                    using M = decltype(member);
                    // Target holds either a pointer to a member or the Custom marker. The branch
                    // has to be settled at compile time, because "object.*member" would not
                    // compile for the marker.
                    if constexpr (!std::is_same_v<M, typename ConfigField<C>::Custom>)
                    {
                        // A new stream for each field keeps the boolalpha flag of one from leaking
                        // into the next. Default precision gives six significant digits, so a
                        // stored 0.9 prints as "0.9" even though binary floating point can't hold
                        // it exactly.
                        std::ostringstream out;
                        const auto& value = object.*member;
                        using V = std::decay_t<decltype(value)>;
                        // Strings have no unary plus, and on a bool it would give 1 or 0, so both
                        // are printed directly. For the other types the plus promotes narrow
                        // integers to int; without it an 8-bit value of 5 would print as a control
                        // character and not as "5".
                        if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, bool>)
                            out << std::boolalpha << value;
                        else
                            out << +value;
                        text = out.str();
                    }
                },
                field.Target);
            values.emplace_back(field.Name, text);
        }
        return values;
    }

    std::unique_ptr<GameConfig> WithLevel(const std::string& levelJson, const std::string& rest = "")
    {
        // The level text is a whole JSON object, while the rest is pasted after the closing
        // bracket of Levels and so must begin with a comma. WithLevel("{}", ", \"Extra\": 1")
        // gives {"Levels": [{}], "Extra": 1}.
        return GameConfig::FromJson(R"({"Levels": [)" + levelJson + R"(])" + rest + "}");
    }

    const std::string PlayableLevel = R"({"NumbersRangeParamsConfigs": [{}]})";
}

TEST(GameConfigDefaults, EverySectionStartsWithItsBuiltInValues)
{
    // Built directly and not from "{}", because FromJson refuses a configuration without a level.
    const GameConfig config;
    EXPECT_TRUE(config.Levels().empty());

    // With no level in the default configuration, the level's defaults come from a fresh
    // LevelConfig. The comparison covers the order of rows too, so moving an entry in the table
    // fails here.
    EXPECT_EQ(FieldValues(LevelConfig()), (Values{{"Columns", "5"},
                                                  {"Rows", "7"},
                                                  {"MinCellsInGroup", "3"},
                                                  {"PotInitial", "1"},
                                                  {"PotLimit", "10"},
                                                  {"PotRange", "3"},
                                                  {"PotDifference", "4"},
                                                  {"ExplodeRadius", "2"},
                                                  {"MovableFrozenCell", "false"},
                                                  {"MagnetSimpleMode", "false"},
                                                  {"NeighborUnfreeze", "false"},
                                                  {"ScoringType", "*"},
                                                  {"ScoreMultiplier", "1"},
                                                  {"RecordedStepsLimit", "100"},
                                                  {"VoidCells", "*"},
                                                  {"InitialValues", "*"},
                                                  {"MagnetSchemas", "*"},
                                                  {"NumbersRangeParamsConfigs", "*"}}));
    // Shown as "*" in the table above, so its default is checked by value.
    EXPECT_EQ(LevelConfig().ScoringType(), Scoring::PowerOfTwo);
    EXPECT_EQ(FieldValues(NumbersRangeParamsConfig()), (Values{{"LowestPot", "1"},
                                                               {"HightestPot", "5"},
                                                               {"MaxFreezeLevel", "2"},
                                                               {"MovesLimit", "20"},
                                                               {"FreezeIncCorrector", "0"},
                                                               {"CanMagnetSpawn", "true"},
                                                               {"RequiredFreezeCountMin", "1"},
                                                               {"RequiredFreezeCountMax", "2"},
                                                               {"FreezeIncStep", "5"}}));

    // Only the first ten rows and the last are compared as a table. Of the fields between them,
    // some are checked below and the masked ones in the next test. Inserting a field among the
    // first ten means updating the expected list; the table must keep at least ten rows for the
    // slice to be valid.
    const Values marketing = FieldValues(config.Marketing());
    const Values expectedMarketing{{"CountGivenForAd", "2"},
                                   {"RetryTimeout", "5"},
                                   {"ReviveBtnFadeTime", "7"},
                                   {"InGameAdPeriodSeconds", "0"},
                                   {"QteShowTimeSeconds", "10"},
                                   {"QteTimeout", "45"},
                                   {"CheckConnectionTimeSecs", "5"},
                                   {"QteBoosterCount", "3"},
                                   {"SkipAd", "false"},
                                   {"AdSdkKey", ""}};
    EXPECT_EQ(Values(marketing.begin(), marketing.begin() + 10), expectedMarketing);
    EXPECT_EQ(marketing.back(), (Values::value_type{"MaxConfig", "*"}));
    EXPECT_EQ(config.Marketing().MaxInitRetries, 10);
    EXPECT_TRUE(config.Marketing().AdjustSecretGPS.IsEmpty());
    EXPECT_TRUE(config.Marketing().AdjustSecretIOS.IsEmpty());
    EXPECT_FALSE(config.Marketing().MaxConfig.VerboseLogging);
    // Just the presence of the "{0}" slot is required, so the rest of the link text can change
    // without touching this test.
    EXPECT_NE(config.Marketing().RateUsLinkIosPattern.find("{0}"), std::string::npos);
    EXPECT_NE(config.Marketing().RateUsLinkAndroidPattern.find("{0}"), std::string::npos);

    EXPECT_EQ(FieldValues(config.Puzzle()), (Values{{"NormalizeDelay", "0.075"},
                                                    {"NormalizeAccelerator", "0.9"},
                                                    {"IterationTime", "0.1"},
                                                    {"UnfreezeTime", "0.5"},
                                                    {"ShuffleTime", "0.1"},
                                                    {"SmallTilesGroupMaxValue", "4"},
                                                    {"MiddleTilesGroupMaxValue", "8"},
                                                    {"CellsColors", "*"}}));
    EXPECT_TRUE(config.Puzzle().CellsColors.empty());
    EXPECT_EQ(FieldValues(config.Profile()), (Values{{"DefaultShufflesCount", "5"},
                                                     {"DefaultSwitchesCount", "5"},
                                                     {"DefaultBombsCount", "5"},
                                                     {"DefaultUndoCount", "5"}}));
    // The map starts with one entry for every member of SoundType, None included, so a new sound
    // type must get a default volume as well. The size comparison follows the enumeration by
    // itself and needs no edit here.
    EXPECT_EQ(config.Audio().SoundVolumes.size(), std::size(Korvane::Utilities::EnumTraits<SoundType>::Members));
    for (const auto& [type, volume] : config.Audio().SoundVolumes)
        EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(config.Audio().SoundVolumes.count(SoundType::None), 1u);
    EXPECT_EQ(FieldValues(config.Analytics()), (Values{{"DiagnosticEnabled", "true"},
                                                       {"DiagnosticIgnores", "*"},
                                                       {"GameAnalyticsEnabled", "true"},
                                                       {"GameAnalyticsIgnores", "*"},
                                                       {"FirebaseEnabled", "true"},
                                                       {"FirebaseIgnores", "*"},
                                                       {"FlurryAndroidApiKey", ""},
                                                       {"FlurryIosApiKey", ""},
                                                       {"FlurryEnabled", "true"},
                                                       {"FlurryIgnores", "*"},
                                                       {"FacebookEnabled", "true"},
                                                       {"FacebookIgnores", "*"}}));
    EXPECT_EQ(FieldValues(config.Tutorial()), (Values{{"InputBlockTimer", "1"}, {"Ignores", "*"}}));
    // The table shows a custom field only as "*", so the emptiness of the ignore list needs this
    // separate check.
    EXPECT_TRUE(config.Tutorial().Ignores.Empty());
    EXPECT_EQ(FieldValues(config.SpecificPlatform()), (Values{{"PurchaseLoaderEnabledAndroid", "true"},
                                                              {"PurchaseLoaderEnabledIos", "true"},
                                                              {"RestorePurchasesBtnEnabledIos", "true"},
                                                              {"RestorePurchasesBtnEnabledAndroid", "false"},
                                                              {"VibrationBtnEnabledIos", "true"},
                                                              {"VibrationBtnEnabledAndroid", "true"}}));
    EXPECT_EQ(FieldValues(config.Remote()), (Values{{"FetchIntervalMinutesDev", "3"},
                                                    {"FetchIntervalMinutesProd", "15"},
                                                    {"FetchTimeoutMilliseconds", "3000"}}));
}

TEST(GameConfigDefaults, KeysAndSecretsAreMaskedAndEmpty)
{
    // Collects the masked names of the marketing table first and the analytics table second, so
    // the expected list follows that order. A new key or secret belongs in this list; a field that
    // loses its Masked flag makes the test fail.
    const GameConfig config;
    std::vector<std::string> masked;
    for (const auto& field : MarketingConfig::Fields())
        if (field.Masked)
            masked.emplace_back(field.Name);
    for (const auto& field : AnalyticsConfig::Fields())
        if (field.Masked)
            masked.emplace_back(field.Name);
    EXPECT_EQ(masked, (std::vector<std::string>{"AdSdkKey", "RevenueCatAndroid", "RevenueCatIPhone", "AppsFlyerDevKey",
                                                "AdjustAppGPS", "AdjustSecretGPS", "AdjustAppIOS", "AdjustSecretIOS",
                                                "FlurryAndroidApiKey", "FlurryIosApiKey"}));
    for (const auto& [name, value] : FieldValues(config.Marketing()))
    {
        // FindField is given names taken from the same table, so it has a match to return. Fields
        // shown as "*" are skipped because their text says nothing about their content; the two
        // Adjust secrets among them are checked with IsEmpty in the previous test.
        if (FindField<MarketingConfig>(name)->Masked && value != "*")
        {
            EXPECT_EQ(value, "") << name;
        }
    }
}

TEST(GameConfigReading, AnEmptyObjectHasNoLevelAndIsRefused)
{
    // Proves that an exception comes at all. The try block below checks only the text and would
    // pass silently if nothing were thrown.
    EXPECT_THROW(GameConfig::FromJson("{}"), SerializationException);
    try
    {
        GameConfig::FromJson("{}");
    }
    catch (const SerializationException& error)
    {
        EXPECT_STREQ(error.what(), "'Levels': the configuration has no level");
    }
}

TEST(GameConfigReading, AbsentKeysKeepTheirDefaultsAndUnknownKeysAreIgnored)
{
    // Unknown keys sit at three depths here: "Extra" at the top, "Flavour" in the level and
    // "Colour" in a range. None of them may stop the reading, and the range that holds nothing
    // else still counts as one range with default values.
    const auto config = WithLevel(R"({"Rows": 8, "Flavour": "mint", "NumbersRangeParamsConfigs": [{"Colour": 1}]})",
                                  R"(, "Audio": {"SoundVolumes": {"Result": 0.5}}, "Extra": [1, 2])");

    const LevelConfig& level = config->FirstLevel();
    EXPECT_EQ(level.Rows(), 8);
    EXPECT_EQ(level.Columns(), 5);
    EXPECT_EQ(level.NumbersRangeParams().size(), 1u);
    // The JSON object is laid over the default map and does not replace it: the one named sound
    // changes to 0.5 and every other entry stays at 1.
    EXPECT_EQ(config->Audio().SoundVolumes.at(SoundType::Result), 0.5f);
    for (const auto& [type, volume] : config->Audio().SoundVolumes)
    {
        if (type != SoundType::Result)
        {
            EXPECT_EQ(volume, 1.0f);
        }
    }
}

TEST(GameConfigReading, OnlyTheFirstOfTwoLevelsIsPlayed)
{
    const auto config = GameConfig::FromJson(R"({"Levels": [{"Columns": 6, "NumbersRangeParamsConfigs": [{}]},
                                                            {"Columns": 9, "NumbersRangeParamsConfigs": [{}]}]})");
    ASSERT_EQ(config->Levels().size(), 2u);
    EXPECT_EQ(config->FirstLevel().Columns(), 6);
    // Comparing addresses shows that FirstLevel refers to the object held in Levels and not to a
    // copy of it.
    EXPECT_EQ(&config->FirstLevel(), config->Levels().front().get());
}

TEST(GameConfigReading, RecordsAndCollectionsAreReadInPlace)
{
    // One document puts each kind of nested value through its reader: lists of records, a map
    // written as Key and Value pairs, lists with repeats, and enumerators by number or name.
    // Several records are left incomplete on purpose to show that defaults also fill the gaps
    // inside nested records.
    const auto config = WithLevel(
        R"({"ScoringType": "Addition", "VoidCells": [{"Item1": 0, "Item2": 6}, {"Item2": 1}],
            "InitialValues": [{"Key": {"Item1": 2, "Item2": 3}, "Value": 4}],
            "MagnetSchemas": [{"Coords": [{"Item1": 0, "Item2": 0}, {"Item1": 1, "Item2": 0}], "Id": "pair"}, {}],
            "NumbersRangeParamsConfigs": [{"LowestPot": 2, "HightestPot": 9, "CanMagnetSpawn": false}, {}]})",
        R"(, "Marketing": {"AdjustSecretGPS": {"SecretId": 3, "Info4": -9007199254740993}, "MaxConfig": {"VerboseLogging": true}},
             "Puzzle": {"CellsColors": ["F4A261", "2a9d8fcc"]},
             "Analytics": {"FlurryIgnores": ["Tutorial", "Tutorial", "GameLost"]},
             "Tutorial": {"Ignores": [2, "UseMagnet"]})");

    const LevelConfig& level = config->FirstLevel();
    EXPECT_EQ(level.ScoringType(), Scoring::Addition);
    // The second cell gives only Item2, and the absent Item1 reads as 0, which makes it (0, 1).
    EXPECT_EQ(level.VoidCells(), (std::vector<Coordinate>{{0, 6}, {0, 1}}));
    EXPECT_EQ(level.InitialValues(), (std::unordered_map<Coordinate, std::int16_t>{{{2, 3}, 4}}));
    const auto schemas = level.MagnetSchemas();
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas[0].Id, "pair");
    EXPECT_EQ(schemas[0].Coords.Items(), (std::vector<Coordinate>{{0, 0}, {1, 0}}));
    // An empty schema object is accepted and keeps its default id, so an Id missing from the JSON
    // does not raise an error.
    EXPECT_EQ(schemas[1].Id, "default_id");
    const auto ranges = level.NumbersRangeParams();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0]->LowestPot(), 2);
    EXPECT_EQ(ranges[0]->HightestPot(), 9);
    EXPECT_FALSE(ranges[0]->CanMagnetSpawn());
    // Each range starts from the built-in defaults and not from the range before it: the first
    // sets HightestPot to 9, yet the empty second one has 5.
    EXPECT_EQ(ranges[1]->HightestPot(), 5);

    const auto& marketing = config->Marketing();
    EXPECT_EQ(marketing.AdjustSecretGPS.SecretId, 3);
    // The magnitude is 2^53 + 1, which a double can't represent. Had the number passed through a
    // double on the way in, it would come out as -9007199254740992, so this guards the reading of
    // full 64-bit integers.
    EXPECT_EQ(marketing.AdjustSecretGPS.Info4, -9007199254740993);
    EXPECT_TRUE(marketing.AdjustSecretIOS.IsEmpty());
    EXPECT_TRUE(marketing.MaxConfig.VerboseLogging);
    // Setting one switch inside MaxConfig leaves its other fields at their defaults, which are
    // taken here from a fresh object and not spelled out.
    EXPECT_EQ(marketing.MaxConfig.BannerAdUnitIdGp, MaxConfig().BannerAdUnitIdGp);
    // Colours stay as the text that was written, upper or lower case, with six or eight hex
    // digits. A leading "#" is refused, as the BadColour case shows.
    EXPECT_EQ(config->Puzzle().CellsColors, (std::vector<std::string>{"F4A261", "2a9d8fcc"}));
    // Three entries become two: a repeated name is kept once, at the place where it first
    // appeared.
    EXPECT_EQ(config->Analytics().FlurryIgnores.Items(), (std::vector<std::string>{"Tutorial", "GameLost"}));
    // Numbers and names may be mixed in one list. The 2 reads as CreateMagnet and the text as
    // UseMagnet, in the order given.
    EXPECT_EQ(config->Tutorial().Ignores.Items(),
              (std::vector<TutorialID>{TutorialID::CreateMagnet, TutorialID::UseMagnet}));
}

TEST(GameConfigReading, ScoringTypeReadsTheSameByNumberAndByName)
{
    EXPECT_EQ(
        WithLevel(R"({"ScoringType": 2, "NumbersRangeParamsConfigs": [{}]})")->FirstLevel().ScoringType(),
        WithLevel(R"({"ScoringType": "Addition", "NumbersRangeParamsConfigs": [{}]})")->FirstLevel().ScoringType());
}

namespace
{
    // One refused document. Name becomes part of the test's name, so it has to be unique in the
    // table and made of letters and digits. Error is compared as a prefix, so a case may give just
    // the path or go on into the message where the wording matters.
    struct BadCase
    {
        const char* Name;
        std::string Json;
        // The start of the error: the key's path.
        std::string Error;
    };

    class GameConfigRefusal : public ::testing::TestWithParam<BadCase>
    {
    };

    std::string Level(const std::string& fields)
    {
        // The valid range list comes first so that the fields under test are the only reason for a
        // refusal. A comma follows it, so the text must hold at least one field; an empty string
        // would leave a trailing comma and fail as bad JSON instead.
        return R"({"Levels": [{"NumbersRangeParamsConfigs": [{}], )" + fields + "}]}";
    }
}

TEST_P(GameConfigRefusal, NamesTheKeyThatCannotBeUsed)
{
    const BadCase& c = GetParam();
    try
    {
        GameConfig::FromJson(c.Json);
        // Reached only when the document was accepted. Without it a case that throws nothing would
        // count as passed.
        ADD_FAILURE() << "accepted " << c.Json;
    }
    catch (const SerializationException& error)
    {
        // Cuts the message to the length of the expected start. A message shorter than that is
        // compared whole and so fails. The full text is printed on failure, since the cut one
        // could hide the reason.
        EXPECT_EQ(std::string(error.what()).substr(0, c.Error.size()), c.Error) << error.what();
    }
}

// Several cases sit just past a limit. 2147483648 is one above the largest 32-bit signed integer,
// and 1e39 is finite as a double but beyond the range of a float. With PotInitial at its default
// of 1, a PotRange of 32 spans levels 1 to 32 and passes the PotLimit of 10. A FreezeIncCorrector
// of -6 with a step of 5 sums to -1. In PresetTwice both keys lack Item2, which reads as 0, so the
// clash is reported as (1, 0) at the second entry, index 1.
INSTANTIATE_TEST_SUITE_P(
    Values, GameConfigRefusal,
    ::testing::Values(
        BadCase{"NotJson", "{\"Levels\": [", "The game configuration is not JSON"},
        BadCase{"NotAnObject", "[]", "'': expected an object"},
        BadCase{"LevelsNotAList", R"({"Levels": {}})", "'Levels': expected an array"},
        BadCase{"ColumnsTooWide", Level(R"("Columns": 70000)"),
                "'Levels[0].Columns': 70000 doesn't fit a 16-bit integer"},
        BadCase{"ColumnsAsText", Level(R"("Columns": "5")"), "'Levels[0].Columns': expected an integer"},
        BadCase{"ColumnsFraction", Level(R"("Columns": 5.5)"), "'Levels[0].Columns': 5.5 doesn't fit"},
        BadCase{"BoardTooSmall", Level(R"("Rows": 3)"), "'Levels[0].Rows': a board of 3 is outside 4 to 10"},
        BadCase{"BoardTooLarge", Level(R"("Columns": 11)"), "'Levels[0].Columns': a board of 11"},
        BadCase{"GroupOfOne", Level(R"("MinCellsInGroup": 1)"), "'Levels[0].MinCellsInGroup'"},
        BadCase{"NoRange", R"({"Levels": [{"NumbersRangeParamsConfigs": []}]})",
                "'Levels[0].NumbersRangeParamsConfigs'"},
        BadCase{"EmptyWindow", Level(R"("PotRange": 0)"), "'Levels[0].PotRange'"},
        BadCase{"ReversedWindow", Level(R"("PotRange": -2)"), "'Levels[0].PotRange'"},
        BadCase{"WindowAboveTheTop", Level(R"("PotRange": 32, "PotLimit": 10)"),
                "'Levels[0].PotRange': the spawn window 1 to 32 reaches above the highest level 10"},
        BadCase{"WindowAhead", Level(R"("PotDifference": -2)"), "'Levels[0].PotDifference'"},
        BadCase{"NegativeFirstLevel", Level(R"("PotInitial": -1)"), "'Levels[0].PotInitial'"},
        BadCase{"ReversedRange",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{}, {"LowestPot": 9, "HightestPot": 6}]}]})",
                "'Levels[0].NumbersRangeParamsConfigs[1].HightestPot'"},
        BadCase{
            "ReversedFreezeCount",
            R"({"Levels": [{"NumbersRangeParamsConfigs": [{"RequiredFreezeCountMin": 3, "RequiredFreezeCountMax": 2}]}]})",
            "'Levels[0].NumbersRangeParamsConfigs[0].RequiredFreezeCountMax'"},
        BadCase{"NoIceLevel", R"({"Levels": [{"NumbersRangeParamsConfigs": [{"MaxFreezeLevel": 0}]}]})",
                "'Levels[0].NumbersRangeParamsConfigs[0].MaxFreezeLevel'"},
        BadCase{"NegativeFreezeStep", R"({"Levels": [{"NumbersRangeParamsConfigs": [{"FreezeIncStep": -1}]}]})",
                "'Levels[0].NumbersRangeParamsConfigs[0].FreezeIncStep'"},
        BadCase{"CorrectorBelowTheStep",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{"FreezeIncStep": 5, "FreezeIncCorrector": -6}]}]})",
                "'Levels[0].NumbersRangeParamsConfigs[0].FreezeIncCorrector'"},
        BadCase{"UnknownScoring", Level(R"("ScoringType": 7)"), "'Levels[0].ScoringType': 7 is no scoring type"},
        BadCase{"ScoringName", Level(R"("ScoringType": "Double")"), "'Levels[0].ScoringType'"},
        BadCase{"PresetTwice",
                Level(R"("InitialValues": [{"Key": {"Item1": 1}, "Value": 2}, {"Key": {"Item1": 1}, "Value": 3}])"),
                "'Levels[0].InitialValues[1]': (1, 0) is preset twice"},
        BadCase{"CoordinateNotAnObject", Level(R"("VoidCells": [[1, 2]])"), "'Levels[0].VoidCells[0]'"},
        BadCase{"CoordinateTooLarge", Level(R"("VoidCells": [{"Item1": 2147483648}])"),
                "'Levels[0].VoidCells[0].Item1'"},
        BadCase{"SwitchAsNumber", Level(R"("MovableFrozenCell": 1)"),
                "'Levels[0].MovableFrozenCell': expected true or false"},
        BadCase{"NegativeMultiplier", Level(R"("ScoreMultiplier": -1)"), "'Levels[0].ScoreMultiplier'"},
        BadCase{"TimeoutTooLong",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}], "Marketing": {"QteTimeout": 4294967296}})",
                "'Marketing.QteTimeout'"},
        BadCase{
            "SecretPart",
            R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}], "Marketing": {"AdjustSecretIOS": {"Info2": "x"}}})",
            "'Marketing.AdjustSecretIOS.Info2'"},
        BadCase{"BadColour",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}], "Puzzle": {"CellsColors": ["#F4A261"]}})",
                "'Puzzle.CellsColors[0]'"},
        BadCase{"UnknownSound",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}], "Audio": {"SoundVolumes": {"Roar": 1}}})",
                "'Audio.SoundVolumes.Roar'"},
        BadCase{"InfiniteVolume",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}], "Audio": {"SoundVolumes": {"Result": 1e39}}})",
                "'Audio.SoundVolumes.Result'"},
        BadCase{"UnknownTutorial",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}], "Tutorial": {"Ignores": ["Dance"]}})",
                "'Tutorial.Ignores[0]'"},
        BadCase{"NoFetchTimeout",
                R"({"Levels": [{"NumbersRangeParamsConfigs": [{}]}], "Remote": {"FetchTimeoutMilliseconds": 0}})",
                "'Remote.FetchTimeoutMilliseconds'"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.Name); });

TEST(GameConfigAsset, TheShippedLevelIsAPlayableFiveBySevenBoardWithAPalette)
{
    // Reads the real asset through a directory macro that the build must define, so editing the
    // shipped file can fail this test without any code change.
    const auto text = Platform::AtomicFile::Read(std::string(NUMBERS_ASSETS_DIR) + "/game-config.json");
    // Stops here when the file can't be read, because the next line dereferences the result.
    ASSERT_TRUE(text);
    const auto config = GameConfig::FromJson(*text);
    const auto level = config->Levels().front();
    EXPECT_EQ(level->Columns(), 5);
    EXPECT_EQ(level->Rows(), 7);
    // The palette needs at least one colour for each level up to PotLimit. Raising the limit in
    // the asset therefore means adding colours to it as well.
    EXPECT_GE(config->Puzzle().CellsColors.size(), static_cast<std::size_t>(level->PotLimit()));

    Korvane::Puzzles::Numbers::NumbersGame game(level, 5);
    // The board has to be set up before its state is asked for moves. This goes further than
    // parsing: the shipped values must give a starting board on which the player can do something.
    game.InitializeGame(nullptr);
    EXPECT_TRUE(game.State()->HasMoves());
}

// The engine's range list points into the level's own ranges after edits that move them and
// after the level was copied.
TEST(LevelConfigRanges, TheEnginesListFollowsEditsAndCopies)
{
    // Returns the lowest pot of each range as the engine's list sees it, and on the way checks
    // that each pointer is the address of the range at the same index in this very level. Values
    // alone would not be enough, since a pointer into another level's equal range would read the
    // same number.
    auto lowestPots = [](const LevelConfig& level) {
        std::vector<std::int32_t> pots;
        const auto& ranges = level.NumbersRangeParams();
        for (std::size_t i = 0; i < ranges.size(); ++i)
        {
            EXPECT_EQ(ranges[i], &level.NumbersRangeParamsConfigs()[i]);
            pots.push_back(ranges[i]->LowestPot());
        }
        return pots;
    };
    LevelConfig level;
    // Asks for the list while it is still empty, so that a list kept from this first call would be
    // out of date after the edits below.
    EXPECT_EQ(lowestPots(level), std::vector<std::int32_t>{});
    for (std::int32_t pot = 1; pot <= 9; ++pot)
    {
        // Nine appends in a row make the container grow, which can move the ranges already stored.
        // Addresses taken before an append may no longer be valid, so the list must be correct
        // again at the next request.
        level.NumbersRangeParamsConfigs().emplace_back().SetLowestPot(pot);
    }
    EXPECT_EQ(lowestPots(level), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    auto& configs = level.NumbersRangeParamsConfigs();
    // Removing the first seven of nine ranges shifts those with pots 8 and 9 to indexes 0 and 1.
    // The list must shrink to two entries that point at these new places.
    configs.erase(configs.begin(), configs.begin() + 7);
    EXPECT_EQ(lowestPots(level), (std::vector<std::int32_t>{8, 9}));

    // The copy needs pointers into its own ranges; a plain copy of the pointer list would still
    // lead into the original.
    const LevelConfig copy = level;
    // Emptying the original afterwards shows that the two are independent: the copy still gives 8
    // and 9, while the original's list is empty again.
    level.NumbersRangeParamsConfigs().clear();
    EXPECT_EQ(lowestPots(copy), (std::vector<std::int32_t>{8, 9}));
    EXPECT_EQ(lowestPots(level), std::vector<std::int32_t>{});
}
