/*
 * Drives the whole start-up and navigation of the game: splash, consent, menu, puzzle and back,
 * each module in a scene of its own. Scenes are registered as builder functions that put a module
 * on a root object; the tests then finish a module through its token and run frames until the next
 * one runs. What happened is read back from the modules history, the log, the curtain and counters
 * in the builders. Builders must be registered before navigation needs their scene, and the
 * history can be resolved only once the starter scene's context has run.
 */
#include "StartUpSupport.h"

#include "platform/ui/Canvas.h"
#include "platform/scene/Input.h"
#include "rules/NumbersGame.h"
#include "services/ConfigService.h"
#include "services/ModulesHistory.h"
#include "services/ProfileService.h"
#include "services/Service.h"
#include "shell/PopupConsent.h"
#include "shell/Loading.h"
#include "shell/Splash.h"
#include "shell/SystemUI.h"

#include <algorithm>

using namespace StartUpTest;
using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Modules;
using Korvane::Orlath::Modules::Menu::MenuModule;
using Korvane::Orlath::Modules::Puzzle::PuzzleResult;
using Platform::SceneObject;

namespace
{
    // Finishes its module when the back key goes down, like the puzzle screen does.
    class BackKeyFinisher : public Platform::Component
    {
    public:
        // Keeps only the address, so the token has to outlive this component.
        void Construct(Puzzle::PuzzleToken& token) { _token = &token; }

    protected:
        void Update() override
        {
            // Until Construct has run there is no token, and a key press is ignored.
            if (_token && Platform::Engine::Get().GetInput().GetBackKeyDown())
                _token->Finish(PuzzleResult::Kind::Home);
        }

    private:
        Puzzle::PuzzleToken* _token = nullptr;
    };

    // A module service of the menu scene that notes when it was injected and loaded.
    class TracingService : public Korvane::Utilities::Services::Service
    {
    public:
        // Has to be set by the scene's builder before the module injects and loads the service,
        // since loading writes to it.
        std::vector<std::string>* trace = nullptr;
        void InjectDependencies(Platform::DiContainer& container)
        {
            // The base class takes its own dependencies first, then this class takes the history.
            container.Call(*this, &Service::Construct);
            container.Call(*this, &TracingService::Construct);
        }
        // The scene's own context injects it again; the first injection is the one that counts.
        void Construct(ModulesHistory& history)
        {
            // The counter goes up in the condition itself: the first call sees 0 and writes the
            // line, the second sees 1 and stays silent. Without a trace the counter does not move.
            if (trace && !_injected++)
                trace->push_back("service injected, " + std::to_string(history.Modules().size()) + " tracked");
        }

    protected:
        Platform::Task<> InitializeAsync() override
        {
            trace->push_back("service loads");
            return Platform::CompletedTask();
        }

    private:
        int _injected = 0;
    };

    struct NavigationFixture : ::testing::Test
    {
        Game game;

        // Each load of a scene runs its builder again, so every visit to a module starts with new
        // objects and pointers from an earlier visit must not be kept.
        void RegisterModules()
        {
            game.engine.GetScenes().Register(
                "Menu", [](Platform::Scene& scene) { scene.CreateObject("MenuModule").AddComponent<MenuModule>(); });
            game.engine.GetScenes().Register("Puzzle", [](Platform::Scene& scene) {
                SceneObject& root = scene.CreateObject("PuzzleModule");
                root.AddComponent<PuzzleStandIn>();
                root.AddComponent<BackKeyFinisher>();
            });
        }

        // The result is null when the menu did not come up, so callers assert on it before they
        // use it.
        MenuModule* StartToMenu()
        {
            RegisterModules();
            game.Start();
            return game.RunUntilRunning<MenuModule>("Menu");
        }

        // Declared after the game and so destroyed before it. As a member it also outlives the
        // scene builders that add to it.
        std::vector<Platform::Subscription> subscriptions;

        ProfileService& Profile() { return *game.Find<ProfileService>("Starter"); }
        // Works only after the root context has run, which takes one frame after the start.
        ModulesHistory& History()
        {
            return *game.Find<Platform::SceneContext>("Starter")->Container().TryResolve<ModulesHistory>();
        }
        UI::Loading& Curtain() { return game.Find<UI::SystemUI>("Starter")->GetLoading(); }
        // Where the curtain is: down and opaque, or up.
        std::string CurtainPlace()
        {
            // An opacity of exactly 1 counts as closed and exactly 0 as open; a shown curtain at
            // 0.4, for example, gives " during a fade". The leading space lets the text be
            // appended to a state's name.
            auto* group = Curtain().Object().GetComponentInChildren<Platform::CanvasGroup>(true);
            if (Curtain().IsShown() && group->Alpha() == 1)
                return " behind the curtain";
            if (!Curtain().IsShown() || group->Alpha() == 0)
                return " in view";
            return " during a fade";
        }
    };
}

TEST_F(NavigationFixture, StartUpCoversTheScreenLoadsEveryServiceBehindTheSplashAndOpensTheMenu)
{
    RegisterModules();
    game.Start();
    auto& app = game.engine.GetApplication();
    EXPECT_EQ(app.TargetFrameRate(), 60);
    EXPECT_TRUE(app.ScreenNeverSleeps());
    EXPECT_TRUE(Curtain().IsShown()) << "the white curtain is down from the first frame";

    // The logo takes two fades of 0.75 s, then the splash stays at least 2 s.
    game.engine.RunUntil([&] { return game.engine.GetScenes().GetSceneByName("Menu") != nullptr; }, 1000);
    const double menuLoadedAt = game.engine.GetClock().Time();
    // The two bounds are 3.5 s and 4.5 s: the lower one is two fades and the stay, the upper one
    // adds another 0.75 s and a margin of 0.25 s.
    EXPECT_GE(menuLoadedAt, 1.5 + 2.0);
    EXPECT_LT(menuLoadedAt, 1.5 + 2.0 + 0.75 + 0.25);

    auto& services = game.Find<Platform::SceneContext>("Starter")
                         ->Container()
                         .ResolveCollection<Korvane::Utilities::Services::Service>();
    // Guards the loop below, which would pass without checking anything on an empty collection.
    EXPECT_GE(services.size(), 5u);
    for (auto* service : services)
        EXPECT_TRUE(service->IsLoaded()) << service->ClassName();
    EXPECT_EQ(game.Find<UI::SystemUI>("Starter")->GetSplash(), nullptr) << "the splash is gone";
    EXPECT_EQ(game.Find<UI::Splash>("Starter"), nullptr);

    ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr);
    EXPECT_FALSE(Curtain().IsShown());
}

TEST(StartUpTest, TheFirstStartWaitsForTheConsentAnswerBehindTheSplash)
{
    // Unlike the fixture's game, this one starts without a consent answer, so the popup has to
    // come up.
    Game game(FreshFolder("consent"), false);
    game.engine.GetScenes().Register(
        "Menu", [](Platform::Scene& scene) { scene.CreateObject("MenuModule").AddComponent<MenuModule>(); });
    game.Start();
    auto* consent = game.Find<Modules::Puzzle::PopupConsent>("Starter");
    ASSERT_NE(consent, nullptr);
    ASSERT_TRUE(game.engine.RunUntil([&] { return consent->IsShown(); }, 600));
    // A long stretch of frames with the popup open: were the menu merely slow, it would have
    // appeared by now.
    game.engine.RunFrames(600);
    EXPECT_EQ(game.engine.GetScenes().GetSceneByName("Menu"), nullptr) << "loading waits for the answer";

    // Calls the accept handler directly in place of a press on the button; the answer must then be
    // found in the stored preferences.
    consent->OnAcceptBtnClickHandler();
    ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr);
    EXPECT_EQ(GdprService::ConsentState(game.engine.GetPrefs()), Ad::ConsentState::Applied);
}

TEST_F(NavigationFixture, PlayModuleRunsItsStepsInOrder)
{
    std::vector<std::string> trace;
    game.engine.GetScenes().Register("Menu", [&](Platform::Scene& scene) {
        trace.push_back("menu scene built");
        SceneObject& root = scene.CreateObject("MenuModule");
        auto& module = root.AddComponent<MenuModule>();
        auto& service = root.CreateChild("LocalService").AddComponent<TracingService>();
        // The trace is set before the module learns of the service, so the first injection is
        // already written down.
        service.trace = &trace;
        module.SetServices({&service});
        // Subscribing inside the builder catches the module's very first state, which it enters
        // before the test could get hold of it. Each line joins the new state with the curtain's
        // place at that moment.
        subscriptions.push_back(module.OnStateDidChange().Subscribe(
            [&](ModuleState, ModuleState now) { trace.push_back(ToString(now) + CurtainPlace()); }));
    });
    game.engine.GetScenes().Register("Puzzle", [&](Platform::Scene& scene) {
        trace.push_back("puzzle scene built");
        scene.CreateObject("PuzzleModule").AddComponent<PuzzleStandIn>();
    });
    game.Start();
    game.engine.RunFrame(); // the root context runs on the first frame
    // Subscribed only now because the history does not exist before that frame, yet still early
    // enough, as the menu begins to load later, after the splash.
    subscriptions.push_back(History().OnMenuBeginsLoad().Subscribe([&] { trace.push_back("menu tracked"); }));

    MenuModule* menu = game.RunUntilRunning<MenuModule>("Menu");
    ASSERT_NE(menu, nullptr);
    menu->Token().PlayPuzzle();
    // The unload is awaited on its own, so that its line lands in the trace before the puzzle
    // scene is built.
    const bool unloaded =
        game.engine.RunUntil([&] { return game.engine.GetScenes().GetSceneByName("Menu") == nullptr; }, 200);
    ASSERT_TRUE(unloaded);
    trace.push_back("menu scene unloaded" + CurtainPlace());
    game.RunUntilRunning<PuzzleStandIn>("Puzzle");

    // The order is the contract. The module is tracked before its scene is built, its services are
    // injected before the first state, and they load during Loading. Running comes only once the
    // curtain is up. On the way out the module finishes in view, and its scene is gone before the
    // next one is built.
    const std::vector<std::string> expected{
        "menu tracked",
        "menu scene built",
        "service injected, 1 tracked",
        "Loading behind the curtain",
        "service loads",
        "Initializing behind the curtain",
        "Initialized behind the curtain",
        "Running in view",
        "Finished in view",
        "menu scene unloaded behind the curtain",
        "puzzle scene built",
    };
    EXPECT_EQ(trace, expected);
}

namespace
{
    struct Counted : NavigationFixture
    {
        // The build counters show whether a visit got a scene of its own. The two positions below
        // them mark how far the log has been read, so each call of NewRequests or NewEvents
        // returns only what came since the one before.
        int menuBuilds = 0;
        int puzzleBuilds = 0;
        std::size_t seenRequests = 0;
        std::size_t seenEvents = 0;

        void RegisterCounted()
        {
            game.engine.GetScenes().Register("Menu", [this](Platform::Scene& scene) {
                ++menuBuilds;
                scene.CreateObject("MenuModule").AddComponent<MenuModule>();
            });
            game.engine.GetScenes().Register("Puzzle", [this](Platform::Scene& scene) {
                ++puzzleBuilds;
                SceneObject& root = scene.CreateObject("PuzzleModule");
                root.AddComponent<PuzzleStandIn>();
                root.AddComponent<BackKeyFinisher>();
            });
        }

        // What came since the last call: campaign requests by event name, analytics events as
        // "Name Key: value ...".
        // What the board saves as a game goes: a fresh board of the configured level.
        void SaveAGameToContinue()
        {
            auto& config = *game.Find<ConfigService>("Starter");
            // Nothing is passed to restore from, so the board starts new; its state is then stored
            // in the profile as the current game, without the optional second value.
            Korvane::Puzzles::Numbers::NumbersGame puzzle(config.Config().Levels().front(), 7);
            puzzle.InitializeGame(nullptr);
            Profile().Current().UpdatePuzzleSate(puzzle.State(), std::nullopt);
        }

        std::vector<std::string> NewRequests()
        {
            auto lines = game.Lines("][QuorvexService]: Request");
            std::vector<std::string> fresh;
            for (std::size_t i = seenRequests; i < lines.size(); ++i)
            {
                // The log holds more lines of this service than campaigns, so the others are
                // dropped before the names are compared.
                const std::string& line = lines[i];
                // The catalogue's reading and the results of requests are no campaigns of the navigation.
                if (line.find("]: RequestPurchases") != std::string::npos ||
                    line.find(". Result: ") != std::string::npos)
                    continue;
                const auto at = line.find("RequestCampaign: ");
                // The marker is 17 characters long, so a line ending in "RequestCampaign:
                // mainMenu" gives "mainMenu". A request line without the marker is reported as the
                // session start.
                fresh.push_back(at != std::string::npos ? line.substr(at + 17) : "session start");
            }
            // Moves past the skipped lines too, or they would be looked at again in the next call.
            seenRequests = lines.size();
            return fresh;
        }
        std::vector<std::string> NewEvents()
        {
            auto lines = game.Lines("[DiagnosticDriver]: ");
            std::vector<std::string> fresh;
            for (std::size_t i = seenEvents; i < lines.size(); ++i)
            {
                // Keeps what follows the tag, then puts it on one line: "Game_Started", a line
                // break, "Level: 0" and a final line break become "Game_Started Level: 0".
                std::string line = lines[i].substr(lines[i].find("]: ") + 3);
                std::replace(line.begin(), line.end(), '\n', ' ');
                while (!line.empty() && line.back() == ' ')
                    line.pop_back();
                fresh.push_back(line);
            }
            seenEvents = lines.size();
            return fresh;
        }
    };
}

TEST_F(Counted, EachStepOfTheNavigationAsksForItsCampaignAndReportsItsEvent)
{
    enum class Act
    {
        None,
        Play,
        PlaySaved,
        Restart,
        Lose,
        Home,
    };
    // One move of the player and what must hold afterwards: the module it leads to, the campaigns
    // and events that are new since the step before, the previous module in the history and the
    // profile's level.
    struct Step
    {
        Act act;
        bool toMenu;
        std::vector<std::string> requests;
        std::vector<std::string> events;
        std::string previous;
        int level;
    };
    // The steps build on one another within a single game, so their order matters. The level goes
    // up with each new game, from 0 to 3, and stays at 3 when the saved game is continued. A start
    // or a restart from the pause reports the level before the rise (0, then 1), while the restart
    // after a lost game reports the new one, 3.
    const Step steps[] = {
        {Act::None, true, {"session start"}, {}, "", 0},
        {Act::Play, false, {}, {"Game_Started Level: 0"}, "MenuModule", 1},
        {Act::Restart,
         false,
         {"gameRestart"},
         {"Restart Source: Pause Screen Level: 1 Max_Tile: 0", "Interstitial_Video Source: gameRestart"},
         "PuzzleModule",
         2},
        {Act::Lose,
         false,
         {"gameLostRestart"},
         {"Restart Source: Result Screen Level: 3 Max_Tile: 0"},
         "PuzzleModule",
         3},
        // The interstitial after a lost game waits behind its loader splash for 0.6 s first.
        {Act::Home, true, {"mainMenu"}, {"Interstitial_Video Source: gameLostRestart"}, "PuzzleModule", 3},
        {Act::PlaySaved, false, {}, {"Game_Continue Level: 3 Max_Tile: 0"}, "MenuModule", 3},
        {Act::Home, true, {"mainMenu"}, {}, "PuzzleModule", 3},
    };

    RegisterCounted();
    game.Start();
    int expectedMenus = 0;
    int expectedPuzzles = 0;
    for (const auto& step : steps)
    {
        // The loop variable refers to the array's element, so the distance to the start of the
        // array is the step's index.
        SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
        switch (step.act)
        {
        case Act::None:
            break;
        case Act::Play:
            game.Find<MenuModule>("Menu")->Token().PlayPuzzle();
            break;
        case Act::PlaySaved:
            // The save has to be there before play is pressed, since that decides between
            // continuing and starting anew.
            SaveAGameToContinue();
            ASSERT_TRUE(Profile().CanContinueGame());
            game.Find<MenuModule>("Menu")->Token().PlayPuzzle();
            break;
        case Act::Restart:
            // Gives the restart something to drop; otherwise the check for an empty puzzle state
            // further down would prove nothing.
            SaveAGameToContinue();
            game.Find<PuzzleStandIn>("Puzzle")->Token().Finish(PuzzleResult::Kind::Restart);
            break;
        case Act::Lose:
            // Finishing with a loss leads straight to a new puzzle and not to the menu.
            game.Find<PuzzleStandIn>("Puzzle")->Token().Finish(PuzzleResult::Kind::Lose);
            break;
        case Act::Home:
            game.Find<PuzzleStandIn>("Puzzle")->Token().Finish(PuzzleResult::Kind::Home);
            break;
        }
        if (step.toMenu)
        {
            // The module asked for must come up and run; the counters then tell a new scene from
            // one that was kept.
            ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr);
            ++expectedMenus;
        }
        else
        {
            ASSERT_NE(game.RunUntilRunning<PuzzleStandIn>("Puzzle"), nullptr);
            ++expectedPuzzles;
        }
        EXPECT_EQ(NewRequests(), step.requests);
        EXPECT_EQ(NewEvents(), step.events);
        // The module that runs now is the last entry in the history, so this names the one it
        // replaced.
        EXPECT_EQ(History().PreviousModule(), step.previous);
        if (step.act == Act::Restart)
        {
            EXPECT_EQ(Profile().Current().PuzzleState(), nullptr) << "the restarted game is dropped";
        }
        EXPECT_EQ(Profile().Current().CurrentLevel(), step.level);
        // The counts must keep pace with the steps: a reused scene would leave them behind, and
        // one loaded twice would put them ahead.
        EXPECT_EQ(menuBuilds, expectedMenus) << "every run has a scene of its own";
        EXPECT_EQ(puzzleBuilds, expectedPuzzles);
        // The starter scene stays loaded all the time, and the running module's scene is the
        // second.
        EXPECT_EQ(game.engine.GetScenes().LoadedScenes().size(), 2u) << "one module scene at a time";
    }
}

namespace
{
    // Throws while the module's context runs.
    class BrokenInstaller : public Platform::Component, public Platform::IInstaller
    {
    public:
        void InstallBindings(Platform::DiContainer&) override
        {
            // The tests look for exactly this text in the log.
            throw Korvane::Utilities::InvalidOperationException("the puzzle cannot be set up");
        }
    };
}

TEST_F(NavigationFixture, AFailedPuzzleRunIsLoggedAndThePlayerLandsOnTheMenu)
{
    // Each case spoils the puzzle at a later stage: the scene is not registered, it holds no
    // module, or the module's set-up throws. The log must name the reason.
    struct Case
    {
        const char* name;
        std::function<void(Platform::SceneManager&)> registerPuzzle;
        const char* logged;
    };
    const Case cases[] = {
        {"no puzzle scene", [](Platform::SceneManager&) {},
         "Scene 'Puzzle' couldn't be loaded because it has not been registered"},
        {"no module in the scene",
         [](Platform::SceneManager& scenes) {
             scenes.Register("Puzzle", [](Platform::Scene& scene) { scene.CreateObject("Empty"); });
         },
         "Can't find component of type PuzzleModule in scene Puzzle"},
        {"the module cannot be set up",
         [](Platform::SceneManager& scenes) {
             scenes.Register("Puzzle", [](Platform::Scene& scene) {
                 SceneObject& root = scene.CreateObject("PuzzleModule");
                 auto& module = root.AddComponent<PuzzleStandIn>();
                 module.AddInstaller(root.AddComponent<BrokenInstaller>());
             });
         },
         "the puzzle cannot be set up"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts a game of its own, so scenes and log lines of one case cannot satisfy
        // the next. The fixture's game is not started here.
        Game local;
        int menus = 0;
        local.engine.GetScenes().Register("Menu", [&](Platform::Scene& scene) {
            ++menus;
            scene.CreateObject("MenuModule").AddComponent<MenuModule>();
        });
        c.registerPuzzle(local.engine.GetScenes());
        local.Start();
        MenuModule* menu = local.RunUntilRunning<MenuModule>("Menu");
        ASSERT_NE(menu, nullptr);
        menu->Token().PlayPuzzle();

        // The first menu came with the start, so the second build is the return after the failed
        // puzzle.
        ASSERT_TRUE(local.engine.RunUntil([&] { return menus == 2; }, 500)) << "back to the menu";
        ASSERT_NE(local.RunUntilRunning<MenuModule>("Menu"), nullptr);
        EXPECT_FALSE(local.Lines(c.logged).empty());
        EXPECT_EQ(local.engine.GetScenes().GetSceneByName("Puzzle"), nullptr) << "the failed scene is gone";
        EXPECT_FALSE(local.Find<UI::SystemUI>("Starter")->GetLoading().IsShown()) << "the menu is in view";
    }
}

TEST_F(NavigationFixture, AMenuThatCannotBeShownIsLoggedOnceAndNotRetried)
{
    // No module scene is registered at all, so even the menu, the usual way out of a failure,
    // cannot be loaded.
    game.Start();
    game.engine.RunFrames(600);
    // One line after 600 frames means that the navigation gave up and did not try the menu again
    // and again. Only the starter scene is left.
    EXPECT_EQ(game.Lines("Scene 'Menu' couldn't be loaded").size(), 1u);
    EXPECT_EQ(game.engine.GetScenes().LoadedScenes().size(), 1u);
}

TEST_F(NavigationFixture, BackKeyWhileTheCurtainLiftsStillEndsThePuzzle)
{
    MenuModule* menu = StartToMenu();
    ASSERT_NE(menu, nullptr);
    menu->Token().PlayPuzzle();
    PuzzleStandIn* puzzle = nullptr;
    ASSERT_TRUE(game.engine.RunUntil(
        [&] {
            // Looked up anew each frame because the scene does not exist at first. Initialized is
            // the state in which the curtain lifts, just before Running.
            puzzle = game.Find<PuzzleStandIn>("Puzzle");
            return puzzle && puzzle->State() == ModuleState::Initialized;
        },
        500));
    // The key is seen by the finisher in the single frame that follows, so the puzzle is finished
    // before it ever gets to run.
    game.engine.GetInput().BackKey();
    game.engine.RunFrame();
    EXPECT_NE(puzzle->State(), ModuleState::Running) << "the key came during the fade";

    ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr) << "Home took the player to the menu";
    // The interrupted puzzle still counts as a visit, between the two menus.
    EXPECT_EQ(History().Modules(), (std::vector<std::string>{"MenuModule", "PuzzleModule", "MenuModule"}));
}

namespace
{
    // A game whose navigation is stepped frame by frame.
    struct Loop
    {
        Game game;
        int menuBuilds = 0;
        int puzzleBuilds = 0;

        // The puzzle scene built in the given turn cannot be set up.
        void RegisterFailingOnce(int failingBuild)
        {
            game.engine.GetScenes().Register("Menu", [this](Platform::Scene& scene) {
                ++menuBuilds;
                scene.CreateObject("MenuModule").AddComponent<MenuModule>();
            });
            game.engine.GetScenes().Register("Puzzle", [this, failingBuild](Platform::Scene& scene) {
                SceneObject& root = scene.CreateObject("PuzzleModule");
                auto& module = root.AddComponent<PuzzleStandIn>();
                root.AddComponent<BackKeyFinisher>();
                // Counts the build before comparing it, and adds the broken installer only in that
                // one turn; later builds are sound again.
                if (++puzzleBuilds == failingBuild)
                    module.AddInstaller(root.AddComponent<BrokenInstaller>());
            });
        }

        ModulesHistory& History()
        {
            return *game.Find<Platform::SceneContext>("Starter")->Container().TryResolve<ModulesHistory>();
        }
        UI::Loading& Curtain() { return game.Find<UI::SystemUI>("Starter")->GetLoading(); }
        // Null while no menu scene is loaded, like Puzzle below; the checks for running therefore
        // test the pointer first.
        MenuModule* Menu() { return game.Find<MenuModule>("Menu"); }
        PuzzleStandIn* Puzzle() { return game.Find<PuzzleStandIn>("Puzzle"); }
        static bool Running(const Modules::ModuleState state) { return state == ModuleState::Running; }
        bool MenuRuns() { return Menu() && Running(Menu()->State()); }
        bool PuzzleRuns() { return Puzzle() && Running(Puzzle()->State()); }

        // Asks whether the curtain takes the touches and not how opaque it is, so a
        // half-transparent curtain during a fade still counts as covering.
        bool Covered()
        {
            auto* group = Curtain().Object().GetComponentInChildren<Platform::CanvasGroup>(true);
            return Curtain().IsShown() && group->BlocksRaycasts();
        }

        // Steps frames until next runs. Every frame that ends with neither module running is
        // part of the switch; returns how many of them the curtain left open.
        int OpenFramesUntil(const std::function<bool()>& next, int& switching)
        {
            int open = 0;
            // The condition is checked before each frame: if it already holds, no frame runs and
            // the result is 0. After 600 frames the loop gives up and the expectation below
            // reports it.
            for (int frame = 0; frame < 600 && !next(); ++frame)
            {
                game.engine.RunFrame();
                if (!MenuRuns() && !PuzzleRuns())
                {
                    ++switching;
                    open += Covered() ? 0 : 1;
                }
            }
            EXPECT_TRUE(next()) << "the next module came";
            return open;
        }
    };
}

TEST(NavigationLoop, ARunThatFailsIsLoggedAndTheLoopGoesOnFromTheMenu)
{
    Loop loop;
    Game& game = loop.game;
    // Both look the module up at each use, because every switch replaces the objects.
    auto Menu = [&] { return loop.Menu(); };
    auto Puzzle = [&] { return loop.Puzzle(); };
    // The first puzzle must work so that the failure hits the restart, which builds the second
    // one.
    loop.RegisterFailingOnce(2);
    game.Start();
    ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr);
    Menu()->Token().PlayPuzzle();
    ASSERT_NE(game.RunUntilRunning<PuzzleStandIn>("Puzzle"), nullptr);

    Puzzle()->Token().Finish(PuzzleResult::Kind::Restart);
    // Waits for the second menu build, since the restart was asked for from a running puzzle and
    // not from the menu.
    ASSERT_TRUE(game.engine.RunUntil([&] { return loop.menuBuilds == 2; }, 600))
        << "the failed restart ends on the menu";
    ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr);
    EXPECT_EQ(game.Lines("the puzzle cannot be set up").size(), 1u);
    EXPECT_EQ(Puzzle(), nullptr);

    // From here the same path is taken again, and this time the restart has to succeed.
    Menu()->Token().PlayPuzzle();
    ASSERT_NE(game.RunUntilRunning<PuzzleStandIn>("Puzzle"), nullptr);
    Puzzle()->Token().Finish(PuzzleResult::Kind::Restart);
    // Builds 1 and 2 belong to the first round, 3 to the new game and 4 to its restart. The count
    // is needed beside the state, because the third puzzle was already running.
    ASSERT_TRUE(game.engine.RunUntil([&] { return loop.puzzleBuilds == 4 && loop.PuzzleRuns(); }, 600));
    Puzzle()->Token().Finish(PuzzleResult::Kind::Home);
    ASSERT_NE(game.RunUntilRunning<MenuModule>("Menu"), nullptr);

    // The failed restart keeps its entry: it is the second of the first two puzzles, and the menu
    // that follows it is where the player landed. With the menu at the start and the one at the
    // end that makes three menu builds.
    EXPECT_EQ(loop.History().Modules(),
              (std::vector<std::string>{"MenuModule", "PuzzleModule", "PuzzleModule", "MenuModule", "PuzzleModule",
                                        "PuzzleModule", "MenuModule"}));
    EXPECT_EQ(game.Lines("the puzzle cannot be set up").size(), 1u) << "nothing was tried again";
    EXPECT_EQ(loop.menuBuilds, 3);
}

TEST(NavigationLoop, TheRootSceneTornDownDuringAFadeLeavesNothingToResume)
{
    struct Case
    {
        // Each case picks the fade during which everything is torn down.
        const char* name;
        // Frames to run after play was pressed: inside the fade-in, or inside the fade-out.
        std::function<bool(Loop&)> moment;
    };
    // After play is pressed from a running menu the curtain was up, so its being shown means that
    // it is falling. An Initialized puzzle means that it is lifting again.
    const Case cases[] = {
        {"curtain falling", [](Loop& loop) { return loop.Curtain().IsShown(); }},
        {"curtain lifting",
         [](Loop& loop) { return loop.Puzzle() && loop.Puzzle()->State() == ModuleState::Initialized; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Loop loop;
        loop.RegisterFailingOnce(0);
        loop.game.Start();
        ASSERT_NE(loop.game.RunUntilRunning<MenuModule>("Menu"), nullptr);
        loop.Menu()->Token().PlayPuzzle();
        ASSERT_TRUE(loop.game.engine.RunUntil([&] { return c.moment(loop); }, 600));
        // One more frame takes the game on into the fade before the scenes go.
        loop.game.engine.RunFrame();
        // Taken just before the teardown; a navigation that went on afterwards would build another
        // scene and raise the sum.
        const int builds = loop.menuBuilds + loop.puzzleBuilds;

        // Takes the starter scene as well, and with it the curtain and the services that the
        // waiting navigation uses.
        loop.game.engine.GetScenes().UnloadAll();
        // Gives anything still waiting on the fade plenty of frames to wake up and fail, which
        // would show in the log counts below.
        loop.game.engine.RunFrames(120);
        EXPECT_TRUE(loop.game.engine.GetScenes().LoadedScenes().empty());
        EXPECT_EQ(loop.menuBuilds + loop.puzzleBuilds, builds) << "no module came after";
        EXPECT_EQ(loop.game.log.Count(Platform::LogType::Exception), 0u);
        EXPECT_EQ(loop.game.log.Count(Platform::LogType::Error), 0u);
    }
}

TEST(NavigationLoop, EveryFrameOfAModuleSwitchIsCoveredAndTakesNoTouch)
{
    struct Case
    {
        const char* name;
        bool backKeyWhileTheCurtainLifts;
    };
    for (const Case c : {Case{"menu to puzzle to menu", false}, Case{"back key while the curtain lifts", true}})
    {
        SCOPED_TRACE(c.name);
        Loop loop;
        loop.RegisterFailingOnce(0);
        loop.game.Start();
        ASSERT_NE(loop.game.RunUntilRunning<MenuModule>("Menu"), nullptr);
        // Shared by both calls of OpenFramesUntil, so it covers the way to the puzzle and the way
        // back.
        int switching = 0;

        loop.Menu()->Token().PlayPuzzle();
        // The back key goes down once the puzzle runs, or while the curtain still lifts.
        const std::function<bool()> keyTime =
            c.backKeyWhileTheCurtainLifts ? std::function<bool()>([&] {
                return loop.Puzzle() && loop.Puzzle()->State() == ModuleState::Initialized;
            })
                                          : std::function<bool()>([&] { return loop.PuzzleRuns(); });
        // The two calls meet without a gap: this one stops when it is time for the key, and the
        // next counts from the very frame that sees it. In the second case that frame still
        // belongs to the lifting curtain.
        EXPECT_EQ(loop.OpenFramesUntil(keyTime, switching), 0);
        loop.game.engine.GetInput().BackKey();
        EXPECT_EQ(loop.OpenFramesUntil([&] { return loop.MenuRuns(); }, switching), 0);
        // Zero open frames would also be the result if no switching frame had been seen, so the
        // number of frames is checked too.
        EXPECT_GT(switching, 20) << "both fades were seen frame by frame";
        // Both ways of pressing the key must leave the same history.
        EXPECT_EQ(loop.History().Modules(), (std::vector<std::string>{"MenuModule", "PuzzleModule", "MenuModule"}));
    }
}
