/*
 * Builds the world in which the offer popups are tested: scripted ads, a scripted campaign
 * service, a store with a matching catalogue, and helpers that look into a popup. A test creates
 * an OfferWorld, optionally with the JSON of PackStore and PackCatalogue, sets the scripted state,
 * and then moves game time on with Frames or Seconds. The scripted classes hand their state out as
 * public fields, so a test can change an answer between two frames and read back what was asked
 * for.
 */
#pragma once

#include "monetisation/PurchaseTestSupport.h"

#include "monetisation/AdService.h"
#include "monetisation/RewardedAd.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "platform/localisation/LocalizationManager.h"
#include "platform/reactive/Subscription.h"
#include "services/ConfigService.h"
#include "services/GameConfig.h"
#include "shell/PopupBase.h"

#include <memory>
#include <optional>
#include <vector>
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
            // Loads goes up once for each OnLoadRunFailed event, so the count rests on a load run
            // of this ad ending in that event. The handler captures this, which is why the
            // subscription is kept as a member of the same object.
            _loads = OnLoadRunFailed.Subscribe([this](Korvane::Orlath::Ad::BaseAd&) { ++Loads; });
        }
        bool HasAd() const override { return Loaded; }

        bool Loaded = false;
        int Loads = 0;

    private:
        Platform::Subscription _loads;
    };

    // Gives the tests a way to swap the inherited _rewardedAd while the service stays in place, so
    // the code under test can keep its reference to the service.
    class ScriptedAdService : public Korvane::Orlath::Ad::AdService
    {
    public:
        // The ads without units have no rewarded ad at all.
        ScriptedRewardedAd& AddRewarded()
        {
            auto ad = std::make_unique<ScriptedRewardedAd>();
            // The reference is taken before the move, because the local pointer is empty
            // afterwards. The caller must not use it once RemoveRewarded or another AddRewarded
            // has replaced the ad.
            ScriptedRewardedAd& added = *ad;
            _rewardedAd = std::move(ad);
            return added;
        }
        void RemoveRewarded() { _rewardedAd.reset(); }
    };

    // A store of three shuffle packs, a switch pack and an undo pack, whose dialog answers
    // after dialogMs and which starts after startMs.
    inline std::string PackStore(int startMs = 50, int dialogMs = 100)
    {
        // The two delays are spliced in between pieces of raw string. With the defaults the text
        // ends in "initialization": {"delayMs": 50}, "purchase": {"delayMs": 100}}, where the last
        // brace closes the whole document.
        return R"({"products": [
            {"id": "pack10", "type": "consumable", "title": "10", "price": "0.99", "currency": "USD"},
            {"id": "pack20", "type": "consumable", "title": "20", "price": "1.99", "currency": "USD"},
            {"id": "pack30", "type": "consumable", "title": "30", "price": "2.99", "currency": "EUR"},
            {"id": "switch5", "type": "consumable", "title": "5", "price": "0.49", "currency": "USD"},
            {"id": "undo10", "type": "consumable", "title": "10", "price": "0.99", "currency": "USD"}],
            "initialization": {"delayMs": )" +
               std::to_string(startMs) + R"(}, "purchase": {"delayMs": )" + std::to_string(dialogMs) + "}}";
    }

    // The campaigns' catalogue of those packs.
    inline std::string PackCatalogue()
    {
        // For pack10, shuffle and 10 this gives the productId pack10 and one bonus of type shuffle
        // with quantity 10. The first piece is made a std::string, since two plain character
        // pointers cannot be joined with +.
        auto pack = [](const char* id, const char* booster, int count) {
            return std::string(R"({"productId": ")") + id +
                   R"(", "productContext": {"productType": {"type": "consumable"}, "bonuses": [{"type": ")" + booster +
                   R"(", "quantity": )" + std::to_string(count) + "}]}}";
        };
        // The ids must match those in PackStore. Here pack30 stands before pack20, unlike in the
        // store, so the two orders can be told apart.
        return PurchaseTest::CatalogueScript(pack("pack10", "shuffle", 10) + ", " + pack("pack30", "shuffle", 30) +
                                             ", " + pack("pack20", "shuffle", 20) + ", " +
                                             pack("switch5", "switch", 5) + ", " + pack("undo10", "undo", 10));
    }

    // Answers every campaign request with Answer, after the test's Release when Hold is set,
    // and records the events asked for.
    class ScriptedQuorvex : public Korvane::Orlath::QuorvexService
    {
    public:
        using CampaignResult = Korvane::Orlath::Quorvex::CampaignResult;

        Platform::Task<CampaignResult> RequestCampaign(const std::string& eventName) override
        {
            Requests.push_back(eventName);
            // Without Hold the task is already complete and carries the Answer of this moment.
            // With Hold the Answer is read in Release, so a test may still change it after the
            // request.
            if (!Hold)
                return Platform::FromResult(Answer);
            // One source is kept at a time: a new held request replaces the previous source, and
            // Release then completes the latest one.
            _pending.emplace();
            return _pending->GetTask();
        }
        Platform::Task<CampaignResult> RequestCampaign(const std::string& eventName,
                                                       Platform::CancellationToken ct) override
        {
            // The token is looked at once, at the call. A request cancelled beforehand is not
            // added to Requests, and a later cancel does not touch a task that is being held.
            if (ct.IsCancellationRequested())
                return Platform::FromCanceled<CampaignResult>();
            return RequestCampaign(eventName);
        }
        void Release()
        {
            if (_pending)
                _pending->TrySetResult(Answer);
        }

        CampaignResult Answer = CampaignResult::None;
        bool Hold = false;
        std::vector<std::string> Requests;

    private:
        std::optional<Platform::TaskCompletionSource<CampaignResult>> _pending;
    };

    // The purchase world of the monetisation tests with a screen canvas, an ad service and the
    // popups' texts in a language of their own, so a text shows whether it was translated.
    struct OfferWorld : PurchaseTest::ServicesWorld
    {
        // The base class is built before these members, so root.scene already exists when the
        // canvas and the ad service are created in it.
        Platform::SceneObject& canvas = Platform::Ui::CreateCanvas(*root.scene, "Canvas");
        ScriptedAdService& ads = root.scene->CreateObject("Ads").AddComponent<ScriptedAdService>();

        explicit OfferWorld(const std::string& campaigns = PurchaseTest::CatalogueScript(PurchaseTest::ShopProducts),
                            const std::string& store = PurchaseTest::Catalogue)
            : ServicesWorld(campaigns, Platform::AppPlatform::Android, store)
        {
            // The localisation tables are static and shared by the whole test program. They are
            // emptied here and again in the destructor, so no test sees the texts of another.
            Platform::LocalizationManager::Reset();
            Platform::LocalizationManager::AddLanguage("English", {{"no.internet", "No net"},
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

        // The services without waiting for the store to start.
        void Load()
        {
            root.Load(analytics);
            root.Load(quorvex);
            root.Load(purchases);
        }

        // What the player has of a booster.
        std::int32_t Boosters(Korvane::Orlath::Profile::BoosterType type) { return User().GetBoosterCount(type); }

        Korvane::Orlath::Configs::MarketingConfig& Marketing() { return config.Config().Marketing(); }
        void Frames(int count) { root.engine.RunFrames(count); }
        // The engine runs 64 frames to the second and the cast drops the fraction: Seconds(1.1) is
        // 70.4, so 70 frames or about 1.09 s.
        void Seconds(double seconds) { root.engine.RunFrames(static_cast<int>(seconds * 64)); }

        // The network as the game sees it from now on (its checks are at most a second apart).
        void SetNetwork(bool up)
        {
            device.Up = up;
            // The 70 frames are just longer than the second between two checks, so the game has
            // noticed the change when this returns.
            Seconds(1.1);
        }
    };

    inline Platform::SceneObject& Find(Korvane::Orlath::Modules::Puzzle::PopupBase& popup, const std::string& name)
    {
        // A missing object throws with its name, which ends the test with a readable message
        // instead of a null access further on.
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
        // The named object must carry a Text component; Find answers for the object itself.
        return Find(popup, name).GetComponent<Platform::Text>()->text();
    }
}
