/*
 * Checks how build information is parsed from JSON text and how the static accessors cache it. The
 * parameterised test hands text straight to BuildInfo::Read, which touches no cache, and compares
 * the resulting record. The cache tests go through files: one sets up an engine on a temporary
 * folder and connects it with a Source, the other reads the resource that the build itself
 * produced. The cached record is shared by the whole process, so the test that fills it resets it
 * both before and after.
 */
#include "TempFolders.h"
#include "platform/engine/Engine.h"
#include "platform/storage/AssetsFolder.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "services/BuildInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using Selvin::Core::BuildInfo;
using Selvin::Core::BuildType;
using Selvin::Core::Distributor;
using Selvin::Core::Environment;

namespace
{
    // Names and numbers are mixed for the enums on purpose, as both forms are accepted. RUN_ID is
    // 2^64 - 1, the largest value an unsigned 64-bit field can hold.
    const char* const FullText = R"({"VERSION": "2.4.1", "NUMBER": 812, "BUILD_TYPE": "Release",
        "ENVIRONMENT": 1, "DISTRIBUTOR": "GooglePlay", "BRANCH": "main", "COMMIT": "1f2e3d",
        "NOTES": "store build", "RUN_ID": 18446744073709551615, "ACTOR": "ci"})";

    // One input with the record expected from it. An empty Text stands for a resource that doesn't
    // exist, which differs from text that can't be parsed: both give an invalid record, but only
    // the second is warned about.
    struct ReadCase
    {
        const char* Name;
        std::optional<std::string> Text;
        bool Valid;
        BuildType Type;
        // The type is written out in full because the member has the same name, and a short name
        // would change its meaning inside the struct.
        Selvin::Core::Environment Environment;
        Selvin::Core::Distributor Distributor;
        std::int32_t Number;
    };

    class BuildInfoRead : public ::testing::TestWithParam<ReadCase>
    {
    };
}

TEST_P(BuildInfoRead, ReadsStrictlyAndFallsBackToTheApplicationVersion)
{
    const ReadCase& c = GetParam();
    Platform::LogCapture log;
    const BuildInfo::Record record = BuildInfo::Read(c.Text, "0.9.0");
    // A resource that is there and can't be used says so.
    EXPECT_EQ(log.Contains(Platform::LogType::Warning, "The build information \"BuildInfo\" can't be used"),
              !c.Valid && c.Text.has_value());

    EXPECT_EQ(record.IsValid, c.Valid);
    EXPECT_EQ(record.Type, c.Type);
    EXPECT_EQ(record.Environment, c.Environment);
    EXPECT_EQ(record.Distributor, c.Distributor);
    EXPECT_EQ(record.Number, c.Number);
    if (!c.Valid)
    {
        // The partly read record is dropped.
        EXPECT_EQ(record.Version, "0.9.0");
        EXPECT_EQ(record.Commit, "");
        EXPECT_EQ(record.RunId, 0u);
    }
}

// Each invalid row expects the same defaults: Development, Staging, Firebase and 0. One bad key
// spoils the whole record, so ExtraKey loses its NUMBER 3 and its BUILD_TYPE 1 although both are
// well formed. NumberTooLarge uses 2^32, which would turn into 0 if it were cut down to 32 bits.
// Keys that are left out are no error: NoEnvironment stays valid and gets Staging. The length
// passed in Random fixes the text at four bytes. The last argument makes test names from the Name
// fields, so these must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Resources, BuildInfoRead,
    ::testing::Values(ReadCase{"Full", FullText, true, BuildType::Release, Environment::Production,
                               Distributor::GooglePlay, 812},
                      ReadCase{"ExtraKey", R"({"VERSION": "2.4.1", "NUMBER": 3, "BUILD_TYPE": 1, "FLAVOUR": "x"})",
                               false, BuildType::Development, Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"NoEnvironment", R"({"VERSION": "2.4.1", "BUILD_TYPE": "Release"})", true,
                               BuildType::Release, Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"EnumsByNumber", R"({"BUILD_TYPE": 1, "ENVIRONMENT": 1, "DISTRIBUTOR": 2})", true,
                               BuildType::Release, Environment::Production, Distributor::AppleStore, 0},
                      ReadCase{"EnumsByName",
                               R"({"BUILD_TYPE": "Release", "ENVIRONMENT": "Production", "DISTRIBUTOR": "AppleStore"})",
                               true, BuildType::Release, Environment::Production, Distributor::AppleStore, 0},
                      ReadCase{"UnknownEnumName", R"({"BUILD_TYPE": "Beta"})", false, BuildType::Development,
                               Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"NumberTooLarge", R"({"BUILD_TYPE": 1, "NUMBER": 4294967296})", false,
                               BuildType::Development, Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"NumberAsText", R"({"NUMBER": "12"})", false, BuildType::Development,
                               Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"FractionalNumber", R"({"NUMBER": 1.5})", false, BuildType::Development,
                               Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"NegativeRunId", R"({"RUN_ID": -1})", false, BuildType::Development,
                               Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"VersionNotText", R"({"VERSION": 2})", false, BuildType::Development,
                               Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"Malformed", R"({"VERSION": "2.4.1",)", false, BuildType::Development,
                               Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"Random", std::string("\x8f\x01{\xff", 4), false, BuildType::Development,
                               Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"DeepNesting", "{\"NOTES\": " + std::string(3000, '[') + std::string(3000, ']') + "}",
                               false, BuildType::Development, Environment::Staging, Distributor::Firebase, 0},
                      ReadCase{"NotAnObject", "[1, 2]", false, BuildType::Development, Environment::Staging,
                               Distributor::Firebase, 0},
                      ReadCase{"Missing", std::nullopt, false, BuildType::Development, Environment::Staging,
                               Distributor::Firebase, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.Name); });

TEST(BuildInfoCache, IsReadOnceFromTheEngineResources)
{
    const auto folder = TestSupport::FreshTempFolder("buildinfo-assets");
    // An ofstream doesn't create folders, so the folder has to exist before the file is written.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "BuildInfo.json") << FullText;
    // Drops a record that an earlier test in this process may have cached.
    BuildInfo::Reset();
    Platform::Engine engine{Platform::EngineOptions{.AssetsDir = folder, .Version = "0.9.0"}};
    // Declared after the engine, so it is destroyed before the resources it was given.
    const BuildInfo::Source source(engine.GetResources(), engine.GetApplication().Version());

    EXPECT_TRUE(BuildInfo::IsValid());
    EXPECT_EQ(BuildInfo::Version(), "2.4.1");
    // A detour through double would round this value up to 2^64, so equality shows that it was
    // read as an integer.
    EXPECT_EQ(BuildInfo::RunId(), 18446744073709551615ull);
    EXPECT_EQ(BuildInfo::Actor(), "ci");

    // The temporary stream closes at the end of the statement, so the new content is on disk when
    // Version() is asked again. The old answer proves that the file isn't reread.
    std::ofstream(folder / "BuildInfo.json") << "{}";
    EXPECT_EQ(BuildInfo::Version(), "2.4.1");

    std::filesystem::remove(folder / "BuildInfo.json");
    // With the file gone, Reset() forces a new read, which finds nothing and falls back to the
    // engine's version.
    BuildInfo::Reset();
    EXPECT_FALSE(BuildInfo::IsValid());
    EXPECT_EQ(BuildInfo::Version(), "0.9.0");
    // Leaves no fallback record behind for later tests.
    BuildInfo::Reset();
}

TEST(BuildInfoCache, TheBuildWritesAValidResourceForTheDesktop)
{
    const Platform::ResourceStore resources(NUMBERS_ASSETS_DIR,
                                            Platform::AssetsFolder::GeneratedFor(NUMBERS_ASSETS_DIR));
    // An invalid record would carry "none" as its version, which isn't empty either, so the
    // IsValid check is what shows that the resource was really read.
    const auto record = BuildInfo::Read(resources.LoadText(BuildInfo::ResourceName), "none");

    EXPECT_TRUE(record.IsValid);
    EXPECT_EQ(record.Type, BuildType::Development);
    EXPECT_NE(record.Version, "");
}
