/*
 * Builds the puzzle board with its display and gives tests short ways to start a game, press
 * buttons, tap cells and read the outcome. StartWith fills the profile, lets Build call BindHud to
 * create and bind the interface, and then plays the opening. The services that the display depends
 * on are members of the fixture, so a test can steer them while the scene runs. The helpers that
 * press buttons or look up their parts use what BindHud fills in, so they work only after Build.
 */
#pragma once

#include "CampaignTestSupport.h"
#include "ScreenTestSupport.h"

#include "monetisation/BannerAd.h"
#include "monetisation/QuorvexService.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "screen/BoosterButton.h"
#include "screen/BoosterHints.h"
#include "screen/InGameAdInvoker.h"
#include "screen/InGameHud.h"
#include "screen/NoAdsEnabler.h"
#include "screen/NumbersController.h"
#include "screen/PuzzleHudBuilder.h"
#include "platform/sdk/IReachability.h"
#include "services/AppService.h"
#include "services/ICampaignSdk.h"
#include "services/NetworkService.h"
#include "services/UserProfile.h"
#include "shell/GameFlowPopupViews.h"
#include "shell/PopupPause.h"
#include "shell/PuzzleToken.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace HudTest
{
    using namespace ScreenTest;

    // The puzzle board with the display over it, every part injected as the puzzle scene does.
    struct HudFixture : BoardFixture
    {
        CampaignRecorder quorvex;
        Korvane::Orlath::Ad::BannerAd banner;
        NoCampaignSdk sdk;
        SwitchableReachability reachability;
        // Every network check reads the device afresh.
        double networkClock = 0;
        Platform::SceneObject* appObject = nullptr;
        // Null until BindHud sets it, as are network, pause and popups.
        Korvane::Orlath::AppService* app = nullptr;
        Korvane::Orlath::NetworkService* network = nullptr;
        Korvane::Orlath::Modules::Puzzle::PopupPause* pause = nullptr;
        Korvane::Orlath::Modules::Puzzle::PuzzleToken token;
        Platform::SceneObject* popups = nullptr;
        PuzzleHudObjects hud;
        // The app's services, as the root scene would hold them (their own hooks do not run).
        Platform::DiContainer root;

        explicit HudFixture(std::unique_ptr<Platform::IBackend> on = nullptr) : BoardFixture(std::move(on)) {}

        // A new game with the given booster counts (Shuffle, Switch, Bomb, Undo).
        void StartWith(std::map<BoosterType, int> counts, std::int32_t seed = 7)
        {
            // The counts go into the profile before Build, so the buttons already find them when
            // they are set up. AddBooster adds to the count held and does not replace it.
            for (const auto& [type, count] : counts)
                profile.AddBooster(type, count);
            // BindHud is handed over as a callback because it creates its canvas in the scene,
            // which has to exist by then.
            Build(seed, [this](Platform::DiContainer& c) { BindHud(c); });
            Play(game->InitializeGame(nullptr));
        }

        // Creates the interface and the service components first and binds them afterwards, since
        // the bindings need the finished objects.
        void BindHud(Platform::DiContainer& c)
        {
            Platform::SceneObject& canvas = Platform::Ui::CreateCanvas(*scene, "Puzzle Canvas", 1);
            Platform::SceneObject& screen =
                Platform::Ui::CreateElement(canvas, "Puzzle UI", Platform::RectLayout::Stretch());
            popups = &Platform::Ui::CreateElement(canvas, "Popups", Platform::RectLayout::Stretch());
            hud = BuildPuzzleHud(screen, popups);
            pause = &Korvane::Orlath::UI::GameFlowPopupViews::BuildPopupPause(*popups);
            Platform::SceneObject& services = scene->CreateObject("Services");
            app = &services.AddComponent<Korvane::Orlath::AppService>();
            network = &services.AddComponent<Korvane::Orlath::NetworkService>();
            // Each reading moves the clock on by 2, giving 2, 4, 6 and so on, so two checks never
            // see the same time. Without this, a test that switches the network off could still
            // get the answer of an earlier check.
            network->SetTimeSource([this] { return networkClock += 2; });

            // The app's services are bound in root and the puzzle's own objects in c. With root as
            // the parent, a part of the puzzle can be given both.
            c.SetParent(&root);
            root.Bind<Korvane::Orlath::ICampaignSdk>(sdk);
            root.Bind<Platform::IReachability>(reachability);
            root.Bind<Korvane::Orlath::QuorvexService>(quorvex);
            root.Bind<Korvane::Orlath::Ad::BannerAd>(banner);
            root.Bind<Korvane::Orlath::AppService>(*app);
            root.Bind<Korvane::Orlath::NetworkService>(*network);
            c.Bind<Korvane::Orlath::Modules::Puzzle::PuzzleToken>(token);
            c.Bind<Korvane::Orlath::Modules::Puzzle::PopupPause>(*pause);
            BindPuzzleHud(c, hud);
            BindBoosterButtons(c, hud);
        }

        BoosterButton& Booster(BoosterType type) { return *hud.Booster(type); }

        // The screen point (design units) of an interface element's centre.
        static Platform::Vector2 Centre(Platform::SceneObject& object)
        {
            const Platform::Rect r = Platform::RectTransform::Of(object).ScreenRect();
            return {r.x + r.width / 2, r.y + r.height / 2};
        }

        // The press is aimed at a point on the screen and not at the object, so the element must
        // already be laid out. Both pointer events are queued before the single frame that follows
        // them.
        void Click(Platform::SceneObject& object)
        {
            const auto at = Centre(object);
            engine.GetInput().PointerDown(at);
            engine.GetInput().PointerUp(at);
            engine.RunFrame();
        }

        void Click(BoosterType type) { Click(Booster(type).Object()); }

        // Asks for the state in the hierarchy, so an element that is switched on under a
        // switched-off parent counts as not shown. Null counts as not shown too.
        bool Shown(Platform::SceneObject* object) const { return object != nullptr && object->ActiveInHierarchy(); }

        // Read from the profile and not from the button's label. SetCount works from this number:
        // with 3 held, asking for 1 adds -2.
        int Count(BoosterType type) const { return profile.GetBoosterCount(type); }
        // Sets the profile's count of a booster.
        void SetCount(BoosterType type, int count) { profile.AddBooster(type, count - Count(type)); }

        Platform::SceneObject& Part(BoosterType type, const char* name)
        {
            Platform::SceneObject* part = Booster(type).Object().FindChild(name);
            EXPECT_NE(part, nullptr) << name;
            return *part;
        }
        Platform::Animator& Look(BoosterType type) { return *Part(type, "Body").GetComponent<Platform::Animator>(); }
        // The animator is the one on the button's Body child, and its parameters are looked up by
        // the hash of their name.
        bool LookBool(BoosterType type, const char* parameter)
        {
            return Look(type).GetBool(Platform::Animator::StringToHash(parameter));
        }

        // The first unfrozen grouped cell of the game's state, for a merge.
        Coordinate GroupedCell()
        {
            // Frozen cells and magnets are passed over even when they belong to a group, because
            // the tap is meant to start a merge.
            for (const Coordinate p : State().GetPlayableCoords())
                if (State()[p].InGroup() && !State()[p].IsFrozen() && !State()[p].IsMagnet())
                    return p;
            // ADD_FAILURE marks the test as failed but does not stop it, so a cell still has to be
            // returned.
            ADD_FAILURE() << "no group on the board";
            return {0, 0};
        }

        // Looks for the cell anew on each call, so it can be repeated as the board changes.
        void Merge()
        {
            Tap(GroupedCell());
            Settle();
        }

        // Taps the booster and makes the picks it asks for, then lets the board play.
        void Use(BoosterType type)
        {
            Click(type);
            // Switch needs two cells and gets the neighbours (0, 0) and (1, 0); Bomb needs one.
            // Shuffle and Undo ask for no cell, so for them the click is the whole use.
            if (type == BoosterType::Switch)
            {
                Tap({0, 0});
                Tap({1, 0});
            }
            else if (type == BoosterType::Bomb)
            {
                Tap({2, 3});
            }
        }
    };
}
