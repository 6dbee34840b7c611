#include "monetisation/QuorvexDefaultMoq.h"

#include <functional>
#include <map>

namespace Korvane::Orlath::Quorvex
{
    using namespace ::Quorvex;

    namespace
    {
        template <typename T>
        std::shared_ptr<T> Named(std::string name)
        {
            auto campaign = std::make_shared<T>();
            campaign->name(std::move(name));
            return campaign;
        }

        Dictionary BoosterPack(const std::string& booster, std::int64_t quantity)
        {
            return {{"type", "booster_pack"}, {"bonuses", List{Dictionary{{"type", booster}, {"quantity", quantity}}}}};
        }

        std::shared_ptr<ICampaign> CreativeOffer()
        {
            auto campaign = Named<InAppCampaign>("editor_InAppCampaign_with_creative");
            campaign->screen = {ScreenType::Creative, "", Dictionary{}};
            campaign->products = {{"no_ads_7", Dictionary{}}};
            return campaign;
        }

        std::shared_ptr<ICampaign> NoAdsBadge()
        {
            auto campaign = Named<InAppCampaign>("editor_inapp");
            campaign->screen = {ScreenType::Custom, "no_ui", Dictionary{{"hasSubscription", false}}};
            campaign->products = {
                {"no_ads", Dictionary{{"type", "booster_pack"},
                                      {"productType", Dictionary{{"type", "nonConsumable"}, {"kind", "removeAds"}}}}}};
            return campaign;
        }

        std::shared_ptr<ICampaign> BoosterOffer(const std::string& booster)
        {
            auto campaign = Named<InAppCampaign>("editor_inapp");
            campaign->screen = {ScreenType::Custom, "Popup_Booster",
                                Dictionary{{"hasSubscription", false}, {"boosterType", booster}}};
            campaign->products = {{"booster_pack_1", BoosterPack(booster, 1)}};
            return campaign;
        }

        std::shared_ptr<ICampaign> TripleOffer()
        {
            auto campaign = Named<InAppCampaign>("editor_inapp_tripple_offer");
            campaign->screen = {ScreenType::Custom, "Popup_TripleOffer",
                                Dictionary{{"hasSubscription", false}, {"boosterType", "shuffle"}}};
            campaign->products = {{"booster_pack_1", BoosterPack("shuffle", 10)},
                                  {"booster_pack_2", BoosterPack("shuffle", 20)},
                                  {"booster_pack_3", BoosterPack("shuffle", 30)}};
            return campaign;
        }

        std::shared_ptr<ICampaign> ExternalPurchase()
        {
            auto campaign = Named<ExternalInAppCampaign>("editor_external_purchase");
            campaign->products = {
                {"popup_switch_3",
                 Dictionary{{"productType", Dictionary{{"type", "consumable"}}},
                            {"bonuses", List{Dictionary{{"type", "shuffle"}, {"quantity", std::int64_t{20}}}}}}}};
            return campaign;
        }

        std::shared_ptr<ICampaign> Interstitial(InterstitialSplashscreen splashscreen)
        {
            auto campaign = Named<InterstitialCampaign>("editor_interstitial");
            campaign->splashscreen = splashscreen;
            return campaign;
        }

        std::shared_ptr<ICampaign> Banner()
        {
            auto campaign = Named<BannerCampaign>("editor_banner");
            campaign->position = BannerPosition::Bottom;
            return campaign;
        }

        std::shared_ptr<ICampaign> Rewarded()
        {
            return Named<RewardedVideoCampaign>("editor_rewarded_video_campaing");
        }

        using Maker = std::function<std::shared_ptr<ICampaign>()>;

        const std::map<std::string, Maker, std::less<>>& Table()
        {
            static const std::map<std::string, Maker, std::less<>> table{
                {"sessionStart", CreativeOffer},
                {"noAdsBadge", NoAdsBadge},
                {"lastShuffle", [] { return BoosterOffer("shuffle"); }},
                {"shuffleButtonTapped", [] { return BoosterOffer("shuffle"); }},
                {"lastSwitch", [] { return BoosterOffer("switch"); }},
                {"switchButtonTapped", [] { return BoosterOffer("switch"); }},
                {"lastBomb", [] { return BoosterOffer("bomb"); }},
                {"bombButtonTapped", [] { return BoosterOffer("bomb"); }},
                {"lastUndo", [] { return BoosterOffer("undo"); }},
                {"undoButtonTapped", [] { return BoosterOffer("undo"); }},
                {"gameResume", TripleOffer},
                {"externalPurchase", ExternalPurchase},
                {"gameLostRestart",
                 [] {
                     return Interstitial({SplashscreenType::LoaderSplash, 0.6, 5.0, 0.0, 0.0});
                 }},
                {"gameRestart",
                 [] {
                     return Interstitial({SplashscreenType::No, 0.0, 0.0, 0.0, 5.0});
                 }},
                {"bannerDefault", Banner},
                {"shuffleRewarded", Rewarded},
                {"switchRewarded", Rewarded},
                {"bombRewarded", Rewarded},
                {"undoRewarded", Rewarded},
                {"qteShuffle", Rewarded},
                {"qteSwitch", Rewarded},
                {"qteBomb", Rewarded},
                {"qteIce", Rewarded},
                {"ReviveButtonTapped", Rewarded},
            };
            return table;
        }
    }

    std::shared_ptr<ICampaign> QuorvexDefaultMoq::CampaignFor(const std::string& eventName)
    {
        const auto& table = Table();
        auto found = table.find(eventName);
        return found == table.end() ? nullptr : found->second();
    }
}
