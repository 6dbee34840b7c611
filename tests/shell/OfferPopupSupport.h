#pragma once

#include "monetisation/PurchaseTestSupport.h"

#include "monetisation/AdService.h"
#include "monetisation/RewardedAd.h"
#include "platform/engine/Button.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/reactive/Subscription.h"
#include "services/ConfigService.h"
#include "services/GameConfig.h"
#include "shell/PopupBase.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace ShellTest
{
    // A rewarded ad whose loaded state the test sets; LoadNext calls are counted.
    class ScriptedRewardedAd : public Korvane::Orlath::Ad::RewardedAd
    {
    public:
        ScriptedRewardedAd()
        {
            _loads = OnLoadRunFailed.Subscribe([this](Korvane::Orlath::Ad::BaseAd&) { ++Loads; });
        }
        bool HasAd() const override { return Loaded; }

        bool Loaded = false;
        int Loads = 0;

    private:
        Platform::Subscription _loads;
    };

    class ScriptedAdService : public Korvane::Orlath::Ad::AdService
    {
    public:
        // The ads without units have no rewarded ad at all.
        ScriptedRewardedAd& AddRewarded()
        {
            auto ad = std::make_unique<ScriptedRewardedAd>();
            ScriptedRewardedAd& added = *ad;
            _rewardedAd = std::move(ad);
            return added;
        }
        void RemoveRewarded() { _rewardedAd.reset(); }
    };

    // The purchase world of the monetisation tests with a screen canvas, an ad service and the
    // popups' texts in a language of their own, so a text shows whether it was translated.
    struct OfferWorld : PurchaseTest::ServicesWorld
    {
        Platform::SceneObject& canvas = Platform::Ui::CreateCanvas(*root.scene, "Canvas");
        ScriptedAdService& ads = root.scene->CreateObject("Ads").AddComponent<ScriptedAdService>();

        explicit OfferWorld(const std::string& campaigns = PurchaseTest::CatalogueScript(PurchaseTest::ShopProducts),
                            const std::string& store = PurchaseTest::Catalogue)
            : ServicesWorld(campaigns, Platform::AppPlatform::Android, store)
        {
            Platform::LocalizationManager::Reset();
            Platform::LocalizationManager::AddLanguage(
                "English", {{"no.internet", "No net"},
                            {"retry.screen.title", "Waiting"},
                            {"tripleoffer.screen.title", "Offer"},
                            {"retry.screen.button.retry", "Retry"},
                            {"booster.purchase.screen.button.get", "Buy"},
                            {"booster.adfree.screen.button.get", "Watch"},
                            {"booster.purchase.screen.title", "Get {0} {1}"},
                            {"booster.shuffle.plural.other", "Shuffles"},
                            {"booster.shuffle.plural.zero", "free Shuffles"},
                            {"booster.switch.plural.other", "Switches"},
                            {"booster.switch.plural.zero", "free Switches"},
                            {"booster.bomb.plural.other", "Bombs"}});
        }
        ~OfferWorld() { Platform::LocalizationManager::Reset(); }

        Korvane::Orlath::Configs::MarketingConfig& Marketing() { return config.Config().Marketing(); }
        void Frames(int count) { root.engine.RunFrames(count); }
        void Seconds(double seconds) { root.engine.RunFrames(static_cast<int>(seconds * 64)); }

        // The network as the game sees it from now on (its checks are at most a second apart).
        void SetNetwork(bool up)
        {
            device.Up = up;
            Seconds(1.1);
        }
    };

    inline Platform::SceneObject& Find(Korvane::Orlath::Modules::Puzzle::PopupBase& popup, const std::string& name)
    {
        Platform::SceneObject* found = popup.Object().FindChild(name);
        if (found == nullptr)
            throw std::runtime_error("no object " + name);
        return *found;
    }

    inline Platform::Button& FindButton(Korvane::Orlath::Modules::Puzzle::PopupBase& popup, const std::string& name)
    {
        Platform::Button* button = Find(popup, name).GetComponent<Platform::Button>();
        if (button == nullptr)
            throw std::runtime_error("no button " + name);
        return *button;
    }

    inline std::string TextOf(Korvane::Orlath::Modules::Puzzle::PopupBase& popup, const std::string& name)
    {
        return Find(popup, name).GetComponent<Platform::Text>()->text();
    }
}
