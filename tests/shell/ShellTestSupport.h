#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

namespace ShellTest
{
    constexpr double Frame = 1.0 / 64.0;

    // A second engine for one case of a table, run as the given platform, with a live scene
    // holding a screen canvas; it is the current engine while it lives.
    struct CaseEngine
    {
        Platform::Engine Engine;
        Platform::Scene& Scene;
        Platform::SceneObject& Canvas;

        explicit CaseEngine(Platform::AppPlatform platform = Platform::AppPlatform::Android);
    };

    // A headless engine stepping 1/64 s frames over the game's assets, with one live scene.
    struct EngineFixture : ::testing::Test
    {
        Platform::Engine engine{MakeOptions()};
        Platform::Scene& scene = MakeScene();

        static Platform::EngineOptions MakeOptions()
        {
            Platform::EngineOptions options;
            options.FixedDelta = Frame;
            options.AssetsDir = NUMBERS_ASSETS_DIR;
            return options;
        }

        Platform::Scene& MakeScene()
        {
            engine.GetScenes().Register("Test", [](Platform::Scene&) {});
            return engine.GetScenes().LoadScene("Test");
        }
    };

    inline Platform::EngineOptions CaseOptions(Platform::AppPlatform platform)
    {
        Platform::EngineOptions options = EngineFixture::MakeOptions();
        options.Platform = platform;
        return options;
    }

    inline Platform::Scene& LoadEmptyScene(Platform::Engine& engine)
    {
        engine.GetScenes().Register("Case", [](Platform::Scene&) {});
        return engine.GetScenes().LoadScene("Case");
    }

    inline CaseEngine::CaseEngine(Platform::AppPlatform platform)
        : Engine(CaseOptions(platform)), Scene(LoadEmptyScene(Engine)),
          Canvas(Platform::Ui::CreateCanvas(Scene, "Canvas"))
    {
    }
}
