/*
 * Checks the path of a text from a language table to the finished sentence. Tables are added
 * directly, read from JSON under a resource folder, or loaded through the engine on first use; the
 * current one answers lookups, and a missing term falls back to itself. LocalizationManager keeps
 * its state in static storage, so the fixture resets it around each test that uses it. Captured
 * log lines show how often a missing term is reported.
 */
#include "TempFolders.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/storage/ResourceStore.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/localisation/TextFormat.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace Platform;

namespace
{
    // Resetting on both sides keeps out tables left by earlier code and leaves none for later
    // tests.
    struct Localization : ::testing::Test
    {
        Localization() { LocalizationManager::Reset(); }
        ~Localization() override { LocalizationManager::Reset(); }
    };
}

TEST(TextFormat, FillsNumberedPlacesAndKeepsWhatItCannotFill)
{
    struct Case
    {
        const char* Pattern;
        const char* Expected;
    };
    // Place 0 is "3" and place 1 is "Bombs"; places may come in any order and repeat. Doubled
    // braces stand for single ones, and a place with no argument, no number or no closing brace
    // stays in the text as written.
    const Case cases[] = {
        {"Get {0} {1}", "Get 3 Bombs"},
        {"{1} before {0}, {0} again", "Bombs before 3, 3 again"},
        {"{{0}} is literal", "{0} is literal"},
        {"{2} has no argument", "{2} has no argument"},
        {"open { and close }", "open { and close }"},
        {"{x} {} {0", "{x} {} {0"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.Pattern, {"3", "Bombs"}), c.Expected) << c.Pattern;
}

TEST_F(Localization, TranslatesFromTheCurrentTableAndFallsBackToTheTerm)
{
    LocalizationManager::AddLanguage("English", {{"start.game", "Play"}});
    LocalizationManager::AddLanguage("Pirate", {{"start.game", "Hoist the sails"}});
    // No language has been chosen yet, and the English table already answers.
    EXPECT_EQ(LocalizationManager::GetTranslation("start.game"), "Play");

    int raised = 0;
    auto subscription = LocalizationManager::OnLocalizeEvent().Subscribe([&] { ++raised; });
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("Pirate"));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(LocalizationManager::GetTranslation("start.game"), "Hoist the sails");

    // Capturing starts here, so the warnings counted below come from the lookups that follow.
    LogCapture log;
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
    // A refused switch raises no event and keeps the current language, so listeners do not refresh
    // for nothing.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Pirate");

    // Asked for twice on purpose: both lookups return the term, but the count below allows one
    // warning for it. TryGetTranslation must not add another.
    EXPECT_EQ(LocalizationManager::GetTranslation("no.such.term"), "no.such.term");
    EXPECT_EQ(LocalizationManager::GetTranslation("no.such.term"), "no.such.term");
    EXPECT_FALSE(LocalizationManager::TryGetTranslation("no.such.term"));
    int warnings = 0;
    // Each matching entry adds 1. Filtering on the term keeps out other lines, such as one about
    // the refused language.
    for (const auto& entry : log.Entries())
        warnings += entry.Type == LogType::Warning && entry.Message.find("no.such.term") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Localization, ReadsTablesFromResourcesAndRefusesBrokenOnes)
{
    const auto folder = TestSupport::FreshTempFolder("terms");
    std::filesystem::create_directories(folder / "localization");
    // Valid JSON, but the value is a number where a text is needed. Garbage does not parse, and
    // Missing has no file at all. Each stream is a temporary that closes at the end of its
    // statement, so the files are complete before they are read.
    std::ofstream(folder / "localization" / "Broken.json") << R"({"a": 1})";
    std::ofstream(folder / "localization" / "Garbage.json") << "not json";
    std::ofstream(folder / "localization" / "Good.json") << R"({"a": "b"})";
    ResourceStore resources(folder);

    LogCapture log;
    EXPECT_FALSE(LocalizationManager::LoadLanguage(resources, "Broken"));
    EXPECT_FALSE(LocalizationManager::LoadLanguage(resources, "Garbage"));
    EXPECT_FALSE(LocalizationManager::LoadLanguage(resources, "Missing"));
    // A refused table leaves no half-loaded language behind.
    EXPECT_FALSE(LocalizationManager::HasLanguage("Broken"));
    EXPECT_TRUE(LocalizationManager::LoadLanguage(resources, "Good"));
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("Good"));
    EXPECT_EQ(LocalizationManager::GetTranslation("a"), "b");
}

TEST_F(Localization, TheShippedEnglishTableLoadsOnFirstUseAndHoldsEveryTermTheGameAsksFor)
{
    EngineOptions options;
    options.AssetsDir = NUMBERS_ASSETS_DIR;
    Engine engine(options);
    // The fixture dropped all tables and none is added here, so this lookup has to bring in the
    // English one through the running engine.
    EXPECT_EQ(LocalizationManager::GetTranslation("start.game"), "Play");

    const char* terms[] = {"continue.game",
                           "gdpr.screen.description",
                           "gdpr.screen.terms",
                           "gdpr.screen.policy",
                           "booster.purchase.screen.title",
                           "booster.purchase.screen.button.get",
                           "booster.adfree.screen.button.get",
                           "retry.screen.button.retry",
                           "retry.screen.title",
                           "no.internet",
                           "tripleoffer.screen.title",
                           "share.app.title",
                           "booster.shuffle.plural.other",
                           "booster.switch.plural.zero",
                           "booster.bomb.plural.other",
                           "booster.undo.plural.zero",
                           "local.push.title1",
                           "local.push.subtitle10"};
    // TryGetTranslation is used because GetTranslation would answer a missing term with the term
    // itself and hide the gap.
    for (const char* term : terms)
        EXPECT_TRUE(LocalizationManager::TryGetTranslation(term)) << term;
    // The consent text has its two link places.
    auto description = LocalizationManager::GetTranslation("gdpr.screen.description");
    // The places have the form that FormatText fills, numbered from 0.
    EXPECT_NE(description.find("{0}"), std::string::npos);
    EXPECT_NE(description.find("{1}"), std::string::npos);
}
