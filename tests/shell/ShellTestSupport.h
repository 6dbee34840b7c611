#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

namespace ShellTest
{
    constexpr double Frame = 1.0 / 64.0;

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
}
