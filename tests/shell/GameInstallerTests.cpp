/*
 * Builds a starter scene with a context, an installer and four services, runs the context and
 * checks what the container can resolve. Three services are registered with the installer under
 * their types, and one of those sits on an inactive object; the fourth is active but not
 * registered. The scene has to be loaded before the context runs, because the builder fills in the
 * pointers that the checks compare with.
 */
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneObject.h"
#include "services/FramesPerSecondCounter.h"
#include "services/ModulesHistory.h"
#include "services/Service.h"
#include "shell/GameInstaller.h"

#include <gtest/gtest.h>

using namespace Korvane::Orlath;
using Korvane::Utilities::Services::Service;

namespace
{
    // A second base for OfferService, so that one service can be bound under an interface as well
    // as its own type.
    class IOffer
    {
    public:
        virtual ~IOffer() = default;
    };

    class PlainService : public Service
    {
    protected:
        Platform::Task<> InitializeAsync() override { return Platform::CompletedTask(); }
    };

    class OfferService : public PlainService, public IOffer
    {
    };

    // Never registered with the installer, to show what becomes of a service it has no types for.
    class UnlistedService : public PlainService
    {
    };
}

TEST(GameInstallerTest, BindsTheActiveServicesByTypeAndInterfaceAndTheRootObjects)
{
    Platform::Engine engine{Platform::EngineOptions{1.0 / 64}};
    PlainService* plain = nullptr;
    OfferService* offer = nullptr;
    PlainService* asleep = nullptr;
    Platform::SceneContext* context = nullptr;
    engine.GetScenes().Register("Starter", [&](Platform::Scene& scene) {
        auto& root = scene.CreateObject("SceneContext");
        context = &root.AddComponent<Platform::SceneContext>();
        auto& installer = root.AddComponent<GameInstaller>();
        context->AddInstaller(installer);
        auto& fps = scene.CreateObject("Fps").AddComponent<Korvane::Utilities::Diagnostics::FramesPerSecondCounter>();
        // The counter is passed in as a reference from the scene; the second reference is left
        // null.
        installer.SetReferences(&fps, nullptr);

        auto& services = scene.CreateObject("Services");
        plain = &services.CreateChild("Plain").AddComponent<PlainService>();
        offer = &services.CreateChild("Offer").AddComponent<OfferService>();
        asleep = &services.CreateChild("Asleep", false).AddComponent<PlainService>();
        services.CreateChild("Unlisted").AddComponent<UnlistedService>();
        installer.RegisterService<PlainService>(*plain);
        installer.RegisterService<OfferService, IOffer>(*offer);
        installer.RegisterService<PlainService>(*asleep);
    });
    engine.GetScenes().LoadScene("Starter");

    // The capture has to start before the context runs, as the error about the unlisted service is
    // logged during the run.
    Platform::LogCapture log;
    context->Run();
    auto& container = context->Container();

    const auto& all = container.ResolveCollection<Service>();
    // Plain, offer and unlisted make three: a missing registration costs a service its own type,
    // not its place in the collection.
    ASSERT_EQ(all.size(), 3u) << "the service on an inactive object is left out";
    EXPECT_EQ(all[0], plain);
    EXPECT_EQ(all[1], offer);
    // Two objects were registered under this type, but the inactive one is not bound, so the
    // answer is unambiguous.
    EXPECT_EQ(container.TryResolve<PlainService>(), plain);
    EXPECT_EQ(container.TryResolve<OfferService>(), offer);
    // The interface is a second base and may lie at another address within the object, hence the
    // cast before comparing.
    EXPECT_EQ(container.TryResolve<IOffer>(), static_cast<IOffer*>(offer));
    EXPECT_EQ(container.TryResolve<UnlistedService>(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogType::Error, "UnlistedService"));
    EXPECT_NE(container.TryResolve<Korvane::Utilities::Diagnostics::FramesPerSecondCounter>(), nullptr);
    EXPECT_NE(container.TryResolve<Modules::ModulesHistory>(), nullptr);
}
