/*
 * Feeds scripts to StoreSimulator and checks that a faulty one is refused with the place of the
 * fault, that a damaged state file is put aside, and that the script in the assets folder covers
 * what the campaigns offer. Script builds the JSON around product entries such as Gems. Each
 * simulator gets a temporary folder for its state, so the tests declare the Folder first and it
 * outlives the simulator.
 */
#include "platform/log/Log.h"
#include "platform/sdk/StoreSimulator.h"
#include "utilities/Exceptions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace
{
    namespace fs = std::filesystem;

    // The path depends on the process id alone, so two of these alive at once in one process would
    // share a folder, and the first to go would delete it for both.
    struct Folder
    {
        fs::path Path = fs::temp_directory_path() / ("numbers-store-sim-" + std::to_string(::getpid()));
        Folder()
        {
            fs::remove_all(Path);
            fs::create_directories(Path);
        }
        ~Folder() { fs::remove_all(Path); }
    };

    // The text in more has to bring its own leading comma, because it is placed directly behind
    // the closing bracket of the product list.
    std::string Script(const std::string& product, const std::string& more = "")
    {
        return R"({"products": [)" + product + "]" + more + "}";
    }

    constexpr const char* Gems =
        R"({"id": "gems", "type": "consumable", "title": "Gems", "price": "0.99", "currency": "USD"})";
}

TEST(StoreSimulator, AMalformedScriptIsAnErrorNamingThePlace)
{
    struct Case
    {
        std::string script;
        const char* place;
    };
    // Places count from 0, so a fault in the second product reads products[1]. The price "0,99"
    // fails because of its comma.
    const Case cases[] = {
        {"[1, 2]", "store-sim.json: the script: not a JSON object"},
        {"{}", "store-sim.json: products: expected a list"},
        {Script(R"({"id": "gems", "type": "consumable", "title": "Gems", "price": "0,99", "currency": "USD"})"),
         "store-sim.json: products[0].price: expected a decimal"},
        {Script(R"({"id": "gems", "type": "lifetime", "title": "Gems", "price": "1", "currency": "USD"})"),
         "store-sim.json: products[0].type: expected consumable"},
        {Script(std::string(Gems) + ", " + R"({"id": "gems", "type": "consumable", "title": "Gems", "price": "1"})"),
         "store-sim.json: products[1].currency: expected text"},
        {Script(std::string(Gems) + ", " + Gems), "store-sim.json: products[1].id: \"gems\" is listed twice"},
        {Script(Gems, R"(, "fetchOnly": ["gold"])"), "store-sim.json: fetchOnly[0]: expected the id of a product"},
        {Script(Gems, R"(, "initialization": {"failures": ["Busy"]})"), "store-sim.json: initialization.failures[0]"},
        {Script(Gems, R"(, "purchase": {"delayMs": -5})"), "store-sim.json: purchase.delayMs"},
        {Script(Gems, R"(, "purchase": {"answer": "maybe"})"), "store-sim.json: purchase.answer"},
    };
    Folder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        try
        {
            Platform::StoreSimulator sim(c.script, folder.Path, false);
            // Reached only if the constructor throws nothing.
            ADD_FAILURE() << "accepted";
        }
        catch (const Korvane::Utilities::ArgumentException& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.place), std::string::npos) << error.what();
        }
    }
}

TEST(StoreSimulator, ADamagedStateFileIsKeptAsideAndTheStoreStartsEmpty)
{
    Folder folder;
    Platform::LogCapture log;
    const auto state = folder.Path / Platform::StoreSimulator::StateFileName;
    // The first text is valid JSON with a readable owned list, but unconfirmed is a number.
    // Nothing of it may be taken over, so gems must not show up as owned.
    for (const char* damaged : {"{\"owned\": [\"gems\"], \"unconfirmed\": 3, \"nextTransaction\": 1}", "not json"})
    {
        SCOPED_TRACE(damaged);
        std::ofstream(state) << damaged;
        Platform::StoreSimulator sim(Script(Gems), folder.Path, false);
        EXPECT_TRUE(sim.Owned().empty());
        EXPECT_TRUE(sim.Unconfirmed().empty());
        EXPECT_FALSE(fs::exists(state));
        bool keptAside = false;
        // Looks for the kept copy by content, so its name does not matter. The two damaged texts
        // differ, so the copy from the first round cannot pass for the second.
        for (const auto& entry : fs::directory_iterator(folder.Path))
        {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            keptAside = keptAside || text.str() == damaged;
        }
        EXPECT_TRUE(keptAside);
    }
}

TEST(StoreSimulator, TheShippedScriptReadsAndSellsEveryProductTheCampaignsOffer)
{
    Folder folder;
    EXPECT_NO_THROW(Platform::StoreSimulator::FromAssets(NUMBERS_ASSETS_DIR, folder.Path, false));
    auto read = [](const char* name) {
        std::ifstream in(fs::path(NUMBERS_ASSETS_DIR) / name);
        return nlohmann::json::parse(in);
    };
    const auto store = read("store-sim.json");
    const auto campaigns = read("quorvex-sim.json");
    std::set<std::string> sold;
    for (const auto& product : store["products"])
        sold.insert(product["id"].get<std::string>());
    // A campaign without products yields an empty list and is passed over.
    for (const auto& [event, campaign] : campaigns["campaigns"].items())
        for (const auto& product : campaign.value("products", nlohmann::json::array()))
            EXPECT_TRUE(sold.contains(product["productId"].get<std::string>())) << event;
}
