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
        FolderCleanup cleanup{DeviceTest::FreshFolder()};
        DeviceTest::Root root{Platform::AppPlatform::Android, cleanup.Folder};
        std::unique_ptr<Platform::StoreSimulator> sim;

        explicit StoreWorld(const std::string& script = Catalogue, bool apple = false) { Install(script, apple); }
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

    // Answers "externalPurchase" with the campaign the test sets (none by default).
    class CatalogueCampaigns : public Quorvex::QuorvexEditorMoq
    {
    public:
        std::shared_ptr<Quorvex::ICampaign> CampaignFor(const std::string& eventName) override
        {
            return eventName == "externalPurchase" ? External : nullptr;
        }
        std::shared_ptr<Quorvex::ICampaign> External;
    };

    inline Quorvex::InAppProduct Product(std::string id, Quorvex::Dictionary context)
    {
        return {std::move(id), std::move(context)};
    }

    inline std::shared_ptr<Quorvex::ExternalInAppCampaign> External(std::vector<Quorvex::InAppProduct> products)
    {
        auto campaign = std::make_shared<Quorvex::ExternalInAppCampaign>();
        campaign->products = std::move(products);
        return campaign;
    }

    // {"productType": {"type": type[, "kind": "removeAds"]}[, "bonuses": [{"type", "quantity"}]]}
    inline Quorvex::Dictionary Context(const char* type, bool removeAds = false, const char* booster = nullptr,
                                       int quantity = 0)
    {
        Quorvex::Dictionary productType{{"type", type}};
        if (removeAds)
            productType.Set("kind", "removeAds");
        Quorvex::Dictionary context{{"productType", productType}};
        if (booster)
            context.Set("bonuses", Quorvex::List{Quorvex::Dictionary{{"type", booster}, {"quantity", quantity}}});
        return context;
    }

    // The root scene's services around purchases, on the campaign SDK's editor side with the
    // catalogue the test sets: the store starts with the products of that catalogue.
    struct ServicesWorld : StoreWorld
    {
        std::shared_ptr<CatalogueCampaigns> campaigns = std::make_shared<CatalogueCampaigns>();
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

        explicit ServicesWorld(std::vector<Quorvex::InAppProduct> catalogue = {}, const std::string& script = Catalogue,
                               bool apple = false)
            : StoreWorld(script, apple)
        {
            campaigns->External = External(std::move(catalogue));
            QuorvexManager::InitializeSdk("numbers", "", std::nullopt, campaigns, RunningPlatform::Editor);
            root.Bind(backends);
            root.Bind<Platform::IReachability>(device);
            purchases.SetStoreLogging(true);
        }
        ~ServicesWorld() { QuorvexManagerReset::Reset(); }

        // Loads the services, then waits for the store to start.
        void Start()
        {
            root.Load(analytics);
            root.Load(quorvex);
            root.Load(purchases);
            root.engine.RunUntil([&] { return purchases.Store()->State() != Korvane::Orlath::Purchase::PurchaseStoreState::Loading; }, 300);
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
