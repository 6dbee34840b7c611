/*
 * Checks loading, unloading and activating scenes through the engine's SceneManager. A scene is
 * registered as a name with a builder that fills it; asynchronous loads and unloads finish during
 * the next RunFrame, while LoadScene returns its scene at once. The fixture registers one working
 * builder and one that throws.
 */
#include "EngineTestSupport.h"

#include "platform/log/Log.h"
#include "utilities/Exceptions.h"

using namespace Platform;
using namespace EngineTest;

namespace
{
    class Marker : public Component
    {
    public:
        // Start is counted rather than flagged, so a second call would show.
        int Starts = 0;

    protected:
        void Start() override { ++Starts; }
    };

    struct Scenes : ::testing::Test
    {
        Engine engine{EngineOptions{Frame}};
        // Refers into the engine, which therefore has to be declared before it.
        SceneManager& scenes = engine.GetScenes();

        Scenes()
        {
            scenes.Register("Menu", [](Scene& scene) {
                auto& root = scene.CreateObject("MenuModule");
                root.CreateChild("Popup", false).AddComponent<Marker>();
                root.AddComponent<Marker>();
            });
            // Throws after an object has been made, so the failure leaves a scene half built.
            scenes.Register("Broken", [](Scene& scene) {
                scene.CreateObject("half");
                throw std::runtime_error("builder failed");
            });
        }
    };

    // The name is taken by value, because the coroutine outlives the call and a reference to the
    // caller's temporary would dangle after the wait. The manager is a reference and has to
    // outlive the task.
    Task<std::string> LoadAndName(SceneManager& scenes, std::string name)
    {
        Scene* scene = co_await scenes.LoadSceneAsync(name);
        co_return scene->Name() + ":" + scene->RootObjects().front()->Name();
    }
}

TEST_F(Scenes, AsyncLoadCompletesAFrameLaterAndUnloadRemovesIt)
{
    auto loading = LoadAndName(scenes, "Menu");
    EXPECT_FALSE(loading.IsCompleted());
    EXPECT_EQ(scenes.GetSceneByName("Menu"), nullptr);
    engine.RunFrame();
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    EXPECT_EQ(loading.Result(), "Menu:MenuModule");

    Scene* menu = scenes.GetSceneByName("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(scenes.GetActiveScene(), menu);
    auto* marker = menu->RootObjects().front()->GetComponent<Marker>();
    // Start has already run in the frame that completed the load.
    EXPECT_EQ(marker->Starts, 1);
    // Inactive objects are found only when asked.
    EXPECT_EQ(menu->RootObjects().front()->GetComponentsInChildren<Marker>(true).size(), 2u);

    // The scene survives until the next frame; after that, menu and marker must not be used.
    auto unloading = scenes.UnloadSceneAsync(*menu);
    EXPECT_FALSE(unloading.IsCompleted());
    engine.RunFrame();
    EXPECT_TRUE(unloading.IsCompletedSuccessfully());
    EXPECT_EQ(scenes.GetSceneByName("Menu"), nullptr);
    EXPECT_TRUE(scenes.LoadedScenes().empty());
}

TEST_F(Scenes, UnknownAndFailingScenesGiveClearErrors)
{
    auto unknown = scenes.LoadSceneAsync("Puzzle");
    // An unknown name fails at once, with no frame needed, and the error stays in the task until
    // Result throws it.
    ASSERT_TRUE(unknown.IsFaulted());
    try
    {
        unknown.Result();
        // Reached only if Result did not throw; without it the test would pass in silence.
        FAIL();
    }
    catch (const Korvane::Utilities::ArgumentException& e)
    {
        EXPECT_NE(std::string(e.what()).find("'Puzzle'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(scenes.LoadScene("Puzzle"), Korvane::Utilities::ArgumentException);

    auto broken = scenes.LoadSceneAsync("Broken");
    engine.RunFrame();
    EXPECT_TRUE(broken.IsFaulted());
    // The half-built scene is not kept among the loaded ones.
    EXPECT_TRUE(scenes.LoadedScenes().empty());
}

TEST_F(Scenes, SeveralScenesAndTheActiveOne)
{
    scenes.Register("Starter", [](Scene& scene) { scene.CreateObject("GameManager"); });
    Scene& starter = scenes.LoadScene("Starter");
    auto menuTask = scenes.LoadSceneAsync("Menu");
    engine.RunFrame();
    Scene* menu = menuTask.Result();
    // A second scene does not take over by being loaded; it has to be made active.
    EXPECT_EQ(scenes.GetActiveScene(), &starter);
    EXPECT_TRUE(scenes.SetActiveScene(*menu));
    EXPECT_EQ(scenes.GetActiveScene(), menu);
    EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    scenes.UnloadSceneAsync(*menu);
    engine.RunFrame();
    // Unloading the active scene hands the role back to the one still loaded.
    EXPECT_EQ(scenes.GetActiveScene(), &starter);
}
