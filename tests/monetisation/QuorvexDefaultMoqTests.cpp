/*
 * Checks the canned campaigns by event name: booster offers, interstitials and the rewarded video.
 * A test asks the moq for an event, casts the returned base pointer to the campaign class it
 * expects and compares fields, so a wrong class shows as null before a field is read.
 */
#include "monetisation/QuorvexDefaultMoq.h"

#include <gtest/gtest.h>

using namespace Quorvex;
using Korvane::Orlath::Quorvex::QuorvexDefaultMoq;

TEST(QuorvexDefaultMoq, BoosterOffersCarryTheirBoosterInScreenAndProduct)
{
    QuorvexDefaultMoq moq;
    for (const char* booster : {"shuffle", "switch", "bomb", "undo"})
    {
        std::string name(booster);
        // For "shuffle" the two events become "lastShuffle" and "shuffleButtonTapped"; the booster
        // type inside the expected dictionaries stays in lower case.
        name[0] = static_cast<char>(std::toupper(name[0]));
        for (const std::string& event : {"last" + name, std::string(booster) + "ButtonTapped"})
        {
            SCOPED_TRACE(event);
            auto offer = std::dynamic_pointer_cast<InAppCampaign>(moq.CampaignFor(event));
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->type(), CampaignType::InApp);
            EXPECT_EQ(offer->screen,
                      (CampaignScreen{ScreenType::Custom, "Popup_Booster",
                                      Dictionary{{"hasSubscription", false}, {"boosterType", booster}}}));
            ASSERT_EQ(offer->products.size(), 1u);
            EXPECT_EQ(offer->products[0].productID, "booster_pack_1");
            const Dictionary expected{{"type", "booster_pack"},
                                      {"bonuses", List{Dictionary{{"type", booster}, {"quantity", 1}}}}};
            EXPECT_EQ(offer->products[0].context, expected);
        }
    }
}

TEST(QuorvexDefaultMoq, InterstitialsWaitBehindTheirSplash)
{
    QuorvexDefaultMoq moq;
    auto lost = std::dynamic_pointer_cast<InterstitialCampaign>(moq.CampaignFor("gameLostRestart"));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->type(), CampaignType::Interstitial);
    EXPECT_EQ(lost->splashscreen, (InterstitialSplashscreen{SplashscreenType::LoaderSplash, 0.6, 5.0, 0.0, 0.0}));
    auto restart = std::dynamic_pointer_cast<InterstitialCampaign>(moq.CampaignFor("gameRestart"));
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(restart->splashscreen, (InterstitialSplashscreen{SplashscreenType::No, 0.0, 0.0, 0.0, 5.0}));
}

TEST(QuorvexDefaultMoq, OnlyExactEventNamesAnswerAndEachCallBuildsNewObjects)
{
    QuorvexDefaultMoq moq;
    // Near misses count as unknown: "reviveButtonTapped" differs from the name that answers below
    // by the case of one letter, and "sessionStart " by a trailing space.
    for (const char* event : {"gameStarted", "mainMenu", "adTimer", "gameLostRevive", "qteUndo", "reviveButtonTapped",
                              "BannerDefault", "sessionStart "})
        EXPECT_EQ(moq.CampaignFor(event), nullptr) << event;
    auto first = moq.CampaignFor("ReviveButtonTapped");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ClassName(), "RewardedVideoCampaign");
    EXPECT_EQ(first->type(), CampaignType::RewardedVideo);
    EXPECT_EQ(first->name(), "editor_rewarded_video_campaing");
    auto second = moq.CampaignFor("ReviveButtonTapped");
    // Compares addresses. The first object is still held here, so the second cannot have been
    // given the same address by reuse.
    EXPECT_NE(first, second);
    // Renaming a returned campaign must not show in later answers. The expected name is matched
    // letter for letter, so its spelling has to stay as the moq has it.
    first->name("changed");
    EXPECT_EQ(moq.CampaignFor("ReviveButtonTapped")->name(), "editor_rewarded_video_campaing");
}
