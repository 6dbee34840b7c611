/*
 * Checks how InAppProductsParser::ToProducts turns pairs of a product id and an optional context
 * dictionary into ProductInfo values. One table-driven test feeds single contexts through the
 * Parse helper and compares both outcomes of a call: the returned products and the errors written
 * to the log. The two outcomes are independent, because a bad product type drops the product while
 * a bad bonus drops just that bonus and keeps the product. A second test passes several products
 * in one call to check what remains and in which order.
 */
#include "monetisation/InAppProductsParser.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

using Korvane::Orlath::Profile::BoosterType;
using Korvane::Orlath::Quorvex::BoosterInfo;
using Korvane::Orlath::Quorvex::ProductInfo;
using Korvane::Orlath::Quorvex::ProductKind;
using Korvane::Orlath::Quorvex::Tools::InAppProductsParser;
using Platform::Purchasing::StoreProductType;
using Quorvex::Dictionary;
using Quorvex::List;

namespace
{
    using Bonuses = std::optional<std::vector<BoosterInfo>>;

    // Wraps one context in a one-element product list. The id is fixed to pack_7, which is why the
    // expected errors in the table end with that id.
    std::vector<ProductInfo> Parse(std::optional<Dictionary> context)
    {
        return InAppProductsParser::ToProducts({{std::string("pack_7"), std::move(context)}});
    }
}

TEST(InAppProductsParser, ContextsGiveTheirProductOrAreSkippedWithAnErrorNamingTheProduct)
{
    // One row holds an input and both expected outcomes. A row may set product and error together,
    // since a product can survive while one of its bonuses is reported.
    struct Case
    {
        const char* name;
        // An absent context and an empty dictionary are separate inputs, though both end in the
        // same default product.
        std::optional<Dictionary> context;
        // None when the product is skipped.
        std::optional<ProductInfo> product;
        // Null means that no error at all may be logged for the row, not merely that the text is
        // left unchecked.
        const char* error;
    };
    // Without a productType entry the product falls back to Subscription and Boosters, but a
    // productType that lacks a usable type rejects it. Bonuses stay nullopt when the key is
    // missing and become an empty vector when a list was given and its entries were all dropped.
    // With hammer 1 and bomb 2, hammer is logged and bomb 2 remains. Quantities convert where they
    // can: "3" gives 3 and 4.0 gives 4, while 1 << 40, or 1099511627776, does not fit 32 bits and
    // costs the bonus.
    const Case cases[] = {
        {"consumable with one bonus",
         Dictionary{{"productType", Dictionary{{"type", "consumable"}}},
                    {"bonuses", List{Dictionary{{"type", "shuffle"}, {"quantity", 20}}}}},
         ProductInfo("pack_7", StoreProductType::Consumable, ProductKind::Boosters,
                     Bonuses{{BoosterInfo(BoosterType::Shuffle, 20)}}),
         nullptr},
        {"ad removal", Dictionary{{"productType", Dictionary{{"type", "nonConsumable"}, {"kind", "removeAds"}}}},
         ProductInfo("pack_7", StoreProductType::NonConsumable, ProductKind::NoAds, std::nullopt), nullptr},
        {"another kind", Dictionary{{"productType", Dictionary{{"type", "subscription"}, {"kind", 3}}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters, std::nullopt), nullptr},
        {"empty context", Dictionary{},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters, std::nullopt), nullptr},
        {"no context", std::nullopt,
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters, std::nullopt), nullptr},
        {"a type of another name", Dictionary{{"productType", Dictionary{{"type", "lifetime"}}}}, std::nullopt,
         "Unexpected product type: lifetime. ProductId pack_7"},
        {"no type", Dictionary{{"productType", Dictionary{{"kind", "removeAds"}}}}, std::nullopt,
         "Can't find product type (or it is incorrect). ProductId pack_7"},
        {"a product type that is no object", Dictionary{{"productType", "consumable"}}, std::nullopt,
         "Can't find product type (or it is incorrect). ProductId pack_7"},
        {"bonuses that are no list", Dictionary{{"bonuses", Dictionary{{"type", "bomb"}}}}, std::nullopt,
         "Bonuses of the product are not a list. ProductId pack_7"},
        {"an unknown bonus among good ones",
         Dictionary{{"bonuses", List{Dictionary{{"type", "hammer"}, {"quantity", 1}},
                                     Dictionary{{"type", "bomb"}, {"quantity", 2}}}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters,
                     Bonuses{{BoosterInfo(BoosterType::Bomb, 2)}}),
         "Unknown bonus type in ExternalInAppCampaign: hammer. ProductId pack_7"},
        {"a bonus that is no object", Dictionary{{"bonuses", List{"undo"}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters,
                     Bonuses{std::vector<BoosterInfo>{}}),
         "Bonus doesn't contain type field (or it is incorrect). ProductId pack_7"},
        {"a bonus without quantity", Dictionary{{"bonuses", List{Dictionary{{"type", "undo"}}}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters,
                     Bonuses{std::vector<BoosterInfo>{}}),
         "Bonus doesn't contain quantity field (or it is incorrect). ProductId pack_7"},
        {"a quantity that is no number",
         Dictionary{{"bonuses", List{Dictionary{{"type", "undo"}, {"quantity", "many"}}}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters,
                     Bonuses{std::vector<BoosterInfo>{}}),
         "Bonus doesn't contain quantity field (or it is incorrect). ProductId pack_7"},
        {"a quantity as text", Dictionary{{"bonuses", List{Dictionary{{"type", "switch"}, {"quantity", "3"}}}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters,
                     Bonuses{{BoosterInfo(BoosterType::Switch, 3)}}),
         nullptr},
        {"a quantity as a float", Dictionary{{"bonuses", List{Dictionary{{"type", "switch"}, {"quantity", 4.0}}}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters,
                     Bonuses{{BoosterInfo(BoosterType::Switch, 4)}}),
         nullptr},
        {"a quantity beyond 32 bits",
         Dictionary{{"bonuses", List{Dictionary{{"type", "switch"}, {"quantity", std::int64_t{1} << 40}}}}},
         ProductInfo("pack_7", StoreProductType::Subscription, ProductKind::Boosters,
                     Bonuses{std::vector<BoosterInfo>{}}),
         "Bonus doesn't contain quantity field (or it is incorrect). ProductId pack_7"},
    };
    for (const auto& c : cases)
    {
        // Adds the row's name to failure messages, as the assertions below are shared by the whole
        // table.
        SCOPED_TRACE(c.name);
        // Must exist before Parse runs to catch its errors, and is made anew per row so that the
        // zero count below isn't upset by errors of earlier rows.
        Platform::LogCapture log;
        const auto products = Parse(c.context);
        if (c.product)
        {
            // Fatal on purpose: products[0] on the next line would be out of bounds if the list
            // were empty.
            ASSERT_EQ(products.size(), 1u);
            EXPECT_EQ(products[0], *c.product);
        }
        else
        {
            EXPECT_TRUE(products.empty());
        }
        // Checked outside the product branch, because rows with a surviving product can expect an
        // error as well.
        if (c.error)
            EXPECT_TRUE(log.Contains(Platform::LogType::Error, c.error));
        else
            EXPECT_EQ(log.Count(Platform::LogType::Error), 0u);
    }
}

TEST(InAppProductsParser, ProductsKeepTheirOrderWithTheInvalidOnesLeftOut)
{
    // The rejected product sits in the middle, so the result shows both that parsing goes on after
    // a failure and that the neighbours close up: a, b, c becomes a, c. Product a has an empty
    // context and is accepted through the defaults.
    const auto products = InAppProductsParser::ToProducts({
        {std::string("a"), Dictionary{}},
        {std::string("b"), Dictionary{{"productType", Dictionary{{"type", "forever"}}}}},
        {std::string("c"), Dictionary{{"productType", Dictionary{{"type", "consumable"}}}}},
    });
    // Guards the two index accesses below, which need exactly two products.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].Id(), "a");
    EXPECT_EQ(products[1].Id(), "c");
}
