#include "screen/PuzzleScene.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiFactory.h"
#include "screen/BannerAdEnabler.h"
#include "screen/InstallerPuzzle.h"
#include "screen/PuzzleBoardBuilder.h"
#include "screen/PuzzleModule.h"
#include "shell/ConfigLoader.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    using namespace Platform;

    namespace
    {
        // The board fits between the top bar and the booster bar.
        constexpr float TopBarHeight = 330;
        constexpr float BoosterBarHeight = 420;
        constexpr float SideMargin = 40;
    }

    void BuildPuzzleScene(Scene& scene)
    {
        SceneObject& root = scene.CreateObject("PuzzleModule");
        auto& module = root.AddComponent<PuzzleModule>();
        auto& installer = root.AddComponent<InstallerPuzzle>();
        module.AddInstaller(installer);
        auto& config = root.CreateChild("ConfigLoader").AddComponent<ConfigLoader>();
        auto& banner = root.CreateChild("BannerAdEnabler").AddComponent<BannerAdEnabler>();
        module.SetServices({&config, &banner});

        SceneObject& canvas = Ui::CreateCanvas(scene, "PuzzleCanvas");
        SceneObject& screen = Ui::CreateElement(canvas, "PuzzleUI", RectLayout::Stretch());
        SceneObject& boardArea = Ui::CreateElement(
            screen, "BoardArea", RectLayout::Stretch(SideMargin, BoosterBarHeight, SideMargin, TopBarHeight));

        PuzzleBoardOptions options;
        options.AnchorCanvas = canvas.GetComponent<Canvas>();
        options.AnchorRect = boardArea.GetComponent<RectTransform>();
        const PuzzleBoardObjects board = BuildPuzzleBoard(scene, options);
        installer.SetReferences(&config, board);
    }
}
