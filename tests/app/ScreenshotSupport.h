#pragma once

#include "platform/backend/PngFile.h"
#include "platform/backend/SdlBackend.h"
#include "platform/render/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Letterbox.h"
#include "platform/engine/Presenter.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiFactory.h"
#include "shell/PopupBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ScreenshotTest
{
    // The next frame drawn; with NUMBERS_SCREENSHOT_DIR set it is also written there as name.png.
    inline Platform::PixelImage TakeFrame(Platform::Engine& game, Platform::Presenter& presenter,
                                          const std::string& name)
    {
        presenter.RequestScreenshot();
        game.RunFrame();
        Platform::PixelImage frame = *presenter.TakeScreenshot();
        if (const char* dir = std::getenv("NUMBERS_SCREENSHOT_DIR"); dir && *dir)
            Platform::PngFile::Write(frame, (std::filesystem::path(dir) / (name + ".png")).string());
        return frame;
    }

    // A headless window with the game's assets, drawing the loaded scenes. A test builds its
    // scene, runs frames and takes the frame; with NUMBERS_SCREENSHOT_DIR set the frames are
    // also written there for a look.
    struct Stage
    {
        Platform::SdlBackend Backend{Options()};
        Platform::Engine Game{MakeEngineOptions()};
        Platform::Presenter Presenter{Game, Backend};

        Stage() = default;
        // A window of another size, such as a narrower phone's.
        Stage(int width, int height) : Backend{Options(width, height)} {}

        static Platform::SdlBackendOptions Options(int width = 540, int height = 960)
        {
            Platform::SdlBackendOptions o;
            o.Width = width;
            o.Height = height;
            o.VSync = false;
            o.Audio = false;
            return o;
        }

        static Platform::EngineOptions MakeEngineOptions()
        {
            Platform::EngineOptions options;
            options.FixedDelta = 1.0 / 64;
            options.AssetsDir = NUMBERS_ASSETS_DIR;
            return options;
        }

        Platform::PixelImage Take(const std::string& name) { return TakeFrame(Game, Presenter, name); }

        static Platform::Color32 At(const Platform::PixelImage& frame, Platform::Vector2 design)
        {
            // The frame is the whole design space, 1080 units wide and as tall as the window.
            const float scale = frame.Width() / Platform::Letterbox::DesignWidth;
            const float height = static_cast<float>(frame.Height()) / scale;
            return frame.At(static_cast<int>(design.x * scale), static_cast<int>((height - design.y) * scale));
        }

        static int Brightness(Platform::Color32 c) { return (c.r + c.g + c.b) / 3; }
    };

    // A board of numbered cells under a camera, as the puzzle scene shows one.
    inline void MakeBoard(Platform::Scene& scene)
    {
        using namespace Platform;
        SceneObject& cameraObject = scene.CreateObject("Camera");
        Transform::Of(cameraObject).SetLocalPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographicSize(5);
        camera.SetBackgroundColor(Rgb(0x1B2440));
        const Color tones[] = {Rgb(0x37B1FF), Rgb(0x22CE4F), Rgb(0xFF9E2C), Rgb(0xFF6E69), Rgb(0xCD66DA)};
        SceneObject& board = scene.CreateObject("Board");
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x)
            {
                SceneObject& cell = board.CreateChild("Cell");
                Transform::Of(cell).SetLocalPosition({x - 2.0f, y - 3.5f, 0});
                auto& sprite = cell.AddComponent<SpriteRenderer>();
                sprite.SetSprite(ProceduralSprites::Get("Cell"));
                sprite.SetColor(tones[(x * 3 + y * 2) % 5]);
                SceneObject& label = cell.CreateChild("Label");
                Transform::Of(label);
                auto& text = label.AddComponent<WorldText>();
                text.SetText(std::to_string(1 << (1 + (x + y) % 5)));
                text.SetFontSize(0.42f);
                text.SetFontStyle(FontStyle::Bold);
                text.SetSize({0.9f, 0.6f});
                text.SetSortingOrder(2);
            }
    }

    // The popup build makes over a board, shown, and its frame.
    template <class Build>
    Platform::PixelImage ShootPopup(Stage& stage, const std::string& name, Build build)
    {
        Korvane::Orlath::Modules::Puzzle::PopupBase* popup = nullptr;
        stage.Game.GetScenes().Register("Puzzle", [&](Platform::Scene& scene) {
            MakeBoard(scene);
            popup = &build(Platform::Ui::CreateCanvas(scene, "Canvas"));
        });
        stage.Game.GetScenes().LoadScene("Puzzle");
        popup->Show();
        stage.Game.RunFrames(30);
        return stage.Take(name);
    }
}
