#pragma once

#include "QuorvexTestSupport.h"

#include "monetisation/CatalogService.h"
#include "monetisation/PurchaseService.h"
#include "monetisation/PurchaseStore.h"
#include "monetisation/QuorvexService.h"
#include "platform/sdk/IReachability.h"
#include "platform/sdk/StoreSimulator.h"
#include "services/AnalyticsService.h"
#include "services/AppService.h"
#include "services/DeviceServicesSupport.h"
#include "services/GdprService.h"
#include "services/NetworkService.h"
#include "services/ProfileService.h"
#include "services/UserProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace PurchaseTest
{
    using Platform::Purchasing::StoreProductType;

    // Three products: a consumable, a non-consumable, and one the store reports only when
    // fetched. The dialog answers after 100 ms.
    inline constexpr const char* Catalogue = R"({
        "products": [
            {"id": "gems", "type": "consumable", "title": "Gems", "price": "0.99", "currency": "USD"},
            {"id": "premium", "type": "nonConsumable", "title": "Premium", "price": "4.99", "currency": "USD"},
            {"id": "extra", "type": "consumable", "title": "Extra", "price": "1.99", "currency": "EUR"}
        ],
        "fetchOnly": ["extra"],
        "initialization": {"delayMs": 50},
        "purchase": {"delayMs": 100}
    })";

    // The simulator's state file holding what was bought and not confirmed.
    inline void WriteStoreState(const std::filesystem::path& folder, const std::string& json)
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / Platform::StoreSimulator::StateFileName) << json;
    }

    // Removes the folder when everything else has gone.
    struct FolderCleanup
    {
        std::filesystem::path Folder;
        ~FolderCleanup() { std::filesystem::remove_all(Folder); }
    };

    // An engine and a data folder with the store simulator installed as the package.
    struct StoreWorld
    {
        FolderCleanup cleanup;
        DeviceTest::Root root;
        std::unique_ptr<Platform::StoreSimulator> sim;

        explicit StoreWorld(const std::string& script = Catalogue, bool apple = false,
                            Platform::AppPlatform platform = Platform::AppPlatform::Android,
                            std::filesystem::path folder = DeviceTest::FreshFolder())
            : cleanup{std::move(folder)}, root(platform, cleanup.Folder)
        {
            Install(script, apple);
        }
        ~StoreWorld() { Platform::Purchasing::PurchasingPackage::SetCurrent(nullptr); }

        // A new simulator on the same folder, as at the next start of the game.
        void Install(const std::string& script, bool apple = false)
        {
            sim.reset();
            sim = std::make_unique<Platform::StoreSimulator>(script, cleanup.Folder, apple);
            Platform::Purchasing::PurchasingPackage::SetCurrent(sim.get());
        }

        template <class T>
        T Await(const Platform::Task<T>& task, int frames = 300)
        {
            root.engine.RunUntil([&] { return task.IsCompleted(); }, frames);
            EXPECT_TRUE(task.IsCompleted());
            return task.Result();
        }
    };

    class FakeReachability : public Platform::IReachability
    {
    public:
        Platform::NetworkReachability InternetReachability() const override
        {
            return Up ? Platform::NetworkReachability::ReachableViaLocalAreaNetwork
                      : Platform::NetworkReachability::NotReachable;
        }
        bool Up = true;
    };

    // The campaign SDK's native side answering "externalPurchase" with these products (JSON
    // list items {"productId", "productContext"}), or with campaign when it is given whole.
    inline std::string CatalogueScript(const std::string& products, const std::string& campaign = "")
    {
        return QuorvexTest::ScriptWith(
            R"({"externalPurchase": )" +
            (campaign.empty() ? R"({"type": 10, "name": "shop", "products": [)" + products + "]}" : campaign) + "}");
    }

    // A consumable of 20 shuffles and an ad removal.
    inline constexpr const char* ShopProducts =
        R"({"productId": "gems", "productContext": {"productType": {"type": "consumable"},
                                                     "bonuses": [{"type": "shuffle", "quantity": 20}]}},
           {"productId": "premium", "productContext": {"productType": {"type": "nonConsumable", "kind": "removeAds"}}})";

    class RecordingLoader : public Korvane::Orlath::IPurchaseLoader
    {
    public:
        void Show() override { ++Shown; }
        void Hide() override { ++Hidden; }
        int Shown = 0;
        int Hidden = 0;
    };

    // The root scene's services around purchases, with the campaign SDK's Android side
    // answering the catalogue the test sets: the store starts with the products of that
    // catalogue.
    struct ServicesWorld : StoreWorld
    {
        std::shared_ptr<Platform::JavaEnvironment> java = std::make_shared<Platform::JavaEnvironment>();
        std::unique_ptr<Platform::QuorvexNativeStandIn> native;
        RecordingLoader loader;
        Platform::AnalyticsBackends backends;
        FakeReachability device;
        Korvane::Orlath::ConfigService& config = root.AddConfig();
        Korvane::Orlath::AppService& app = root.Add<Korvane::Orlath::AppService>();
        Korvane::Orlath::ProfileService& profile = root.Add<Korvane::Orlath::ProfileService>();
        Korvane::Orlath::NetworkService& network = root.Add<Korvane::Orlath::NetworkService>();
        Korvane::Orlath::GdprService& gdpr = root.Add<Korvane::Orlath::GdprService>();
        Korvane::Orlath::AnalyticsService& analytics = root.Add<Korvane::Orlath::AnalyticsService>();
        Korvane::Orlath::QuorvexService& quorvex = root.Add<Korvane::Orlath::QuorvexService>();
        Korvane::Orlath::CatalogService& catalog = root.Add<Korvane::Orlath::CatalogService>();
        Korvane::Orlath::PurchaseService& purchases = root.Add<Korvane::Orlath::PurchaseService>();

        explicit ServicesWorld(const std::string& campaigns = CatalogueScript(ShopProducts),
                               Platform::AppPlatform platform = Platform::AppPlatform::Android,
                               const std::string& script = Catalogue,
                               std::filesystem::path folder = DeviceTest::FreshFolder())
            : StoreWorld(script, platform == Platform::AppPlatform::IPhone, platform, std::move(folder))
        {
            native = std::make_unique<Platform::QuorvexNativeStandIn>(campaigns);
            native->Install(java);
            Platform::JavaEnvironment::SetCurrent(java);
            QuorvexBridgeReset::Reset();
            QuorvexManager::InitializeSdk("numbers", "Quorvex-GP.json", std::nullopt, RunningPlatform::Android);
            root.Bind(backends);
            root.Bind<Platform::IReachability>(device);
            // The network's checks follow the test's frames, not the wall clock.
            network.SetTimeSource([this] { return root.engine.GetClock().Time(); });
            purchases.SetStoreLogging(true);
            purchases.SetLoader(&loader);
        }
        ~ServicesWorld()
        {
            QuorvexBridgeReset::Reset();
            QuorvexManagerReset::Reset();
            Platform::JavaEnvironment::SetCurrent(nullptr);
        }

        // Loads the services, then waits for the store to start.
        void Start()
        {
            root.Load(analytics);
            root.Load(quorvex);
            root.Load(purchases);
            root.engine.RunUntil(
                [&] { return purchases.Store()->State() != Korvane::Orlath::Purchase::PurchaseStoreState::Loading; },
                300);
            root.engine.RunFrames(5);
        }

        Korvane::Orlath::Profile::UserProfile& User() { return profile.Current(); }

        // The parameters of every analytics event of that name sent so far.
        std::vector<std::map<std::string, std::string>> Sent(const std::string& name) const
        {
            std::vector<std::map<std::string, std::string>> sent;
            for (const auto& event : backends.Firebase->Recorder().Events())
                if (event.Name == name)
                    sent.emplace_back(event.Parameters.begin(), event.Parameters.end());
            return sent;
        }
    };
}
