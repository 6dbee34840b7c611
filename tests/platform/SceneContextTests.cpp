/*
 * Checks how contexts inject objects in a scene and run their start and end hooks. Installers bind
 * objects into the context's container, Run injects the components and calls Initialize, and
 * unloading the scene or calling Dispose runs the Dispose hooks. What the container does not hold
 * comes from its parent, or from the engine for a root context. The parent must therefore be set
 * before Run.
 */
#include "EngineTestSupport.h"

#include "platform/scene/SceneContext.h"

using namespace Platform;
using namespace EngineTest;

namespace
{
    struct ModulesHistory
    {
    };
    struct AudioManager : Component
    {
    };

    // A popup placed inactive, injected all the same.
    struct Popup : Component, IInitializable, IDisposable
    {
        AudioManager* audio = nullptr;
        ModulesHistory* history = nullptr;
        // Both hooks write through this pointer, so a test must set it before the context runs.
        std::vector<std::string>* trace = nullptr;
        // Takes one dependency as a pointer and one by reference, so both forms of injection are
        // covered.
        void Construct(AudioManager* a, ModulesHistory& h)
        {
            audio = a;
            history = &h;
        }
        void Initialize() override { trace->push_back("init"); }
        void Dispose() override { trace->push_back("dispose"); }
    };

    struct SceneInstaller : Component, IInstaller
    {
        // InstallBindings dereferences both pointers, so they must be filled before the context
        // runs.
        AudioManager* audio = nullptr;
        Popup* popup = nullptr;
        void InstallBindings(DiContainer& container) override
        {
            container.Bind(*audio);
            // Binds one object under three types; the two interfaces let the context find its
            // hooks.
            container.Bind<Popup, IInitializable, IDisposable>(*popup);
        }
    };
}

TEST_F(EngineFixture, SceneContextInjectsInactiveObjectsFromItsParentAndDisposesOnUnload)
{
    DiContainer root;
    ModulesHistory history;
    root.Bind(history);

    // The builder runs within LoadScene, not here.
    engine.GetScenes().Register("Menu", [this](Scene& menu) {
        auto& module = menu.CreateObject("MenuModule");
        auto& context = module.AddComponent<SceneContext>();
        auto& installer = module.AddComponent<SceneInstaller>();
        installer.audio = &menu.CreateObject("Audio").AddComponent<AudioManager>();
        installer.popup = &module.CreateChild("Popup", false).AddComponent<Popup>();
        installer.popup->trace = &trace;
        context.AddInstaller(installer);
    });
    Scene& menu = engine.GetScenes().LoadScene("Menu");
    // MenuModule was created before Audio, so it is the first root object.
    auto& context = *menu.RootObjects().front()->GetComponent<SceneContext>();
    // The true takes in inactive objects; the popup is one.
    auto& popup = *menu.RootObjects().front()->GetComponentInChildren<Popup>(true);
    // The history is bound only in this parent, so the popup could not be injected without it.
    context.SetParentContainer(&root);
    context.Run();

    EXPECT_NE(popup.audio, nullptr);
    EXPECT_EQ(popup.history, &history);
    EXPECT_EQ(trace, (std::vector<std::string>{"init"}));

    engine.GetScenes().UnloadSceneAsync(menu);
    // The unload is asynchronous; the Dispose hook is expected once a frame has run.
    engine.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"init", "dispose"}));
}

TEST_F(EngineFixture, HooksOfABoundObjectDestroyedEarlierAreSkipped)
{
    // The splash of the root scene goes long before the root context does.
    auto& splash = scene.CreateObject("Splash").AddComponent<Popup>();
    auto& menu = scene.CreateObject("Menu").AddComponent<Popup>();
    std::vector<std::string> splashTrace;
    splash.trace = &splashTrace;
    menu.trace = &trace;

    Context context;
    // The two are bound differently on purpose: the splash also by its own type, the menu only as
    // an interface.
    context.Container().Bind<Popup, IDisposable>(splash);
    context.Container().Bind<IDisposable>(static_cast<IDisposable&>(menu));
    context.Run();
    // Whatever Run wrote is dropped, so only the Dispose calls count below.
    splashTrace.clear();
    trace.clear();

    SceneObject::Destroy(splash.Object());
    // Destroying takes effect at the end of the frame, so without this frame the splash would
    // still exist when the context is disposed.
    engine.RunFrame();
    context.Dispose();

    EXPECT_TRUE(splashTrace.empty());
    EXPECT_EQ(trace, (std::vector<std::string>{"dispose"}));
}

namespace
{
    struct UsesThePlatform : Component
    {
        Application* application = nullptr;
        Clock* clock = nullptr;
        void Construct(Application& a, Clock& c)
        {
            application = &a;
            clock = &c;
        }
    };
}

// A root context resolves the platform's parts from its own engine, even while a newer one
// runs (a test's second engine, say); a context with a parent of its own keeps it.
TEST(RootContext, ResolvesThePlatformOfItsOwnEngine)
{
    Engine first{EngineOptions{.FixedDelta = 1.0 / 64.0, .Platform = AppPlatform::IPhone}};
    first.GetScenes().Register("Starter", [](Scene& scene) {
        auto& root = scene.CreateObject("SceneContext");
        root.AddComponent<SceneContext>();
        root.CreateChild("User").AddComponent<UsesThePlatform>();
    });
    Scene& starter = first.GetScenes().LoadScene("Starter");
    auto& context = *starter.RootObjects().front()->GetComponent<SceneContext>();
    auto& user = *starter.RootObjects().front()->GetComponentInChildren<UsesThePlatform>(true);

    // Made after the scene was loaded but before Run, so a lookup through the newest engine would
    // give the wrong parts.
    Engine second{EngineOptions{.Platform = AppPlatform::Editor}};
    context.Run();

    // Addresses are compared, since both engines have parts of the same types.
    EXPECT_EQ(user.application, &first.GetApplication());
    EXPECT_EQ(user.clock, &first.GetClock());
    EXPECT_EQ(&user.Root().Resolve<Scheduler>(), &first.GetScheduler());
    EXPECT_EQ(&user.Root().Resolve<SceneManager>(), &first.GetScenes());

    DiContainer own;
    SceneContext* child = nullptr;
    first.GetScenes().Register(
        "Module", [&](Scene& scene) { child = &scene.CreateObject("Module").AddComponent<SceneContext>(); });
    // Runs the builder that sets child, which is dereferenced straight after.
    first.GetScenes().LoadScene("Module");
    child->SetParentContainer(&own);
    child->Run();
    // A parent set by hand is kept, although the context belongs to the same engine.
    EXPECT_EQ(child->Container().Parent(), &own);
}
