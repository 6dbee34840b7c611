#include "PurchaseTestSupport.h"

#include "platform/storage/AtomicFile.h"

using namespace PurchaseTest;
using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Purchase::PurchaseResult;
using Korvane::Orlath::Quorvex::BoosterInfo;
using Korvane::Orlath::Quorvex::ProductInfo;
using Korvane::Orlath::Quorvex::ProductKind;
using Platform::Purchasing::StoreProduct;

namespace
{
    namespace fs = std::filesystem;

    const ProductInfo Gems("gems", StoreProductType::Consumable, ProductKind::Boosters,
                           std::vector<BoosterInfo>{BoosterInfo(BoosterType::Shuffle, 20)});

    fs::path CopyOf(const fs::path& from)
    {
        fs::path to = DeviceTest::FreshFolder();
        fs::copy(from, to, fs::copy_options::recursive);
        return to;
    }

    // The data folder as the game leaves it when it stops at each point of one purchase of 20
    // shuffles: paid but not granted; granted and saved but not confirmed; confirmed.
    struct StoppedPurchase : testing::Test
    {
        fs::path beforeGrant;
        fs::path beforeConfirmation;
        fs::path afterConfirmation;
        std::int32_t shufflesBefore = 0;

        void SetUp() override
        {
            ServicesWorld world;
            world.Start();
            shufflesBefore = world.User().GetBoosterCount(BoosterType::Shuffle);
            // The store has kept the transaction; the grant has not been made yet.
            auto bought = world.purchases.OnProductBought().Subscribe(
                [&](const StoreProduct&) { beforeGrant = CopyOf(world.cleanup.Folder); });
            ASSERT_EQ(world.Await(world.purchases.PurchaseProduct(Gems, false, false)).Result, PurchaseResult::Bought);
            ASSERT_TRUE(world.User().Flush());
            afterConfirmation = CopyOf(world.cleanup.Folder);
            // The profile as saved with the grant, the store still holding the transaction.
            beforeConfirmation = CopyOf(afterConfirmation);
            fs::copy_file(beforeGrant / Platform::StoreSimulator::StateFileName,
                          beforeConfirmation / Platform::StoreSimulator::StateFileName,
                          fs::copy_options::overwrite_existing);
        }

        void TearDown() override
        {
            for (const auto& folder : {beforeGrant, beforeConfirmation, afterConfirmation})
                if (!folder.empty())
                    fs::remove_all(folder);
        }
    };
}

TEST_F(StoppedPurchase, TheNextStartGrantsThePurchaseOnceWhereverTheGameStopped)
{
    for (const auto* folder : {&beforeGrant, &beforeConfirmation, &afterConfirmation})
    {
        SCOPED_TRACE(folder == &beforeGrant          ? "before the grant"
                     : folder == &beforeConfirmation ? "before confirming"
                                                     : "after");
        ASSERT_FALSE(folder->empty());
        for (int start = 0; start < 2; ++start)
        {
            SCOPED_TRACE(testing::Message() << "start " << start + 1);
            ServicesWorld world(CatalogueScript(ShopProducts), Platform::AppPlatform::Android, Catalogue,
                                CopyOf(*folder));
            world.Start();
            world.root.engine.RunFrames(10);
            EXPECT_EQ(world.User().GetBoosterCount(BoosterType::Shuffle), shufflesBefore + 20);
            EXPECT_TRUE(world.sim->Unconfirmed().empty());
            ASSERT_TRUE(world.User().Flush());
            // The next start begins from what this one left.
            fs::remove_all(*folder);
            fs::copy(world.cleanup.Folder, *folder, fs::copy_options::recursive);
        }
    }
}

TEST(PurchaseRecovery, AGrantThatCannotBeSavedLeavesThePurchaseUnconfirmed)
{
    ServicesWorld world;
    world.Start();
    const auto general =
        Korvane::Orlath::Profile::UserProfile::GetSectionPath(world.User().Directory(), "GeneralSection");
    ASSERT_TRUE(world.User().Flush());
    // A folder where the section's file should be: no file can be renamed over it.
    fs::remove(general);
    fs::create_directories(general / "in-the-way");

    const auto outcome = world.Await(world.purchases.PurchaseProduct(Gems, false, false));
    EXPECT_EQ(outcome.Result, PurchaseResult::Bought);
    EXPECT_FALSE(world.User().Flush());
    EXPECT_EQ(world.sim->Unconfirmed().size(), 1u) << "delivered again at the next start";
    EXPECT_TRUE(world.root.log.Contains(Platform::LogType::Error, "The grant of gems isn't saved"));

    // Once the way is clear the next save gets through.
    fs::remove_all(general);
    world.User().Save();
    EXPECT_TRUE(world.User().Flush());
}
