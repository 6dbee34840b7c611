/*
 * Takes a menu module through Init and Begin against a recording QuorvexService and checks what it
 * requests for a given module history. Each case builds its own engine, scenes, history and
 * container, so requests from one case can't show up in the next. The service and the module live
 * in separate scenes and meet only through the parent container, which is set before Init.
 */
#include "RecordingQuorvex.h"

#include "monetisation/QuorvexService.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "shell/MenuModule.h"
#include "services/ModulesHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Korvane::Orlath;
using namespace Korvane::Orlath::Modules;
using Korvane::Orlath::Modules::Menu::MenuModule;
using ShellTest::RecordingQuorvex;

TEST(MenuModuleTest, FirstMenuStartsTheSessionAndLaterMenusAskForTheMenuCampaign)
{
    struct Case
    {
        std::vector<std::string> history;
        std::string request;
    };
    // The last "MenuModule" in each history stands for the menu under test, so a single entry
    // means no module came before it. The third case repeats the puzzle and still expects exactly
    // one "mainMenu".
    const Case cases[] = {
        {{"MenuModule"}, "session start"},
        {{"MenuModule", "PuzzleModule", "MenuModule"}, "mainMenu"},
        {{"MenuModule", "PuzzleModule", "PuzzleModule", "MenuModule"}, "mainMenu"},
    };
    for (const auto& c : cases)
    {
        Platform::Engine engine{Platform::EngineOptions{1.0 / 64}};
        engine.GetScenes().Register("Root", [](Platform::Scene& scene) {
            scene.CreateObject("QuorvexService").AddComponent<RecordingQuorvex>();
        });
        engine.GetScenes().Register(
            "Menu", [](Platform::Scene& scene) { scene.CreateObject("MenuModule").AddComponent<MenuModule>(); });
        auto& quorvex = *engine.GetScenes().LoadScene("Root").RootObjects()[0]->GetComponent<RecordingQuorvex>();
        auto& module = *engine.GetScenes().LoadScene("Menu").RootObjects()[0]->GetComponent<MenuModule>();
        ModulesHistory history;
        for (const auto& name : c.history)
            history.TrackModule(name);
        Platform::DiContainer root;
        // Bound as QuorvexService, the type the module knows, so its requests land in the
        // recorder.
        root.Bind<QuorvexService>(quorvex);
        root.Bind(history);
        module.SetParentContainer(&root);

        ASSERT_TRUE(module.Init().IsCompletedSuccessfully());
        EXPECT_TRUE(quorvex.Requests.empty()) << "nothing is asked before the menu runs";
        ASSERT_TRUE(module.Begin().IsCompletedSuccessfully());
        EXPECT_EQ(quorvex.Requests, std::vector<std::string>{c.request}) << c.history.size() << " modules";
    }
}
