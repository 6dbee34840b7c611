#pragma once

#include "DeviceServicesSupport.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneContext.h"
#include "platform/scene/SceneObject.h"
#include "services/BuildInfo.h"
#include "services/Service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ServiceTest
{
    // Binds each service added through it under its own type, as the root installer does.
    using TypedInstaller = DeviceTest::Installer;

    // A headless engine with a root scene holding a scene context; services are added as
    // components of their own objects and bound by the context's installer.
    struct ServiceFixture : ::testing::Test
    {
        Platform::Engine engine{Platform::EngineOptions{1.0 / 64.0}};
        Platform::Scene& scene = MakeScene();
        Platform::SceneObject& root = scene.CreateObject("Root");
        Platform::SceneContext& context = root.AddComponent<Platform::SceneContext>();
        TypedInstaller& installer = root.AddComponent<TypedInstaller>();
        Platform::LogCapture log;

        ServiceFixture()
        {
            context.AddInstaller(installer);
            Selvin::Core::BuildInfo::Use({});
        }
        ~ServiceFixture() override { Selvin::Core::BuildInfo::Reset(); }

        Platform::Scene& MakeScene()
        {
            engine.GetScenes().Register("Starter", [](Platform::Scene&) {});
            return engine.GetScenes().LoadScene("Starter");
        }

        template <class T, class... Args>
        T& Add(Args&&... args)
        {
            Platform::SceneObject& object =
                scene.CreateObject(Korvane::Utilities::Services::ShortTypeName(Platform::TypeName<T>()));
            T& service = object.AddComponent<T>(std::forward<Args>(args)...);
            installer.Bindings.push_back([&service](Platform::DiContainer& c) { c.Bind<T>(service); });
            return service;
        }

        // Every entry logged as type, in order.
        std::vector<std::string> Lines(Platform::LogType type) const
        {
            std::vector<std::string> lines;
            for (const auto& entry : log.Entries())
                if (entry.Type == type)
                    lines.push_back(entry.Message);
            return lines;
        }
    };
}
