/*
 * Assembles the puzzle scene in dependency order: the module with its installers and services,
 * then the canvas and the area left for the board, then the board, the display, the popups and the
 * tutorial. Each builder returns the objects it made, and these are handed to the two installers
 * for binding. The board and the canvas need each other: the board is built against the canvas's
 * area, and the canvas then draws through the board's camera.
 */
#include "screen/PuzzleScene.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFactory.h"
#include "screen/BannerAdEnabler.h"
#include "screen/BannerInset.h"
#include "screen/InGameAdInvoker.h"
#include "screen/InstallerPuzzle.h"
#include "screen/InstallerPuzzleUI.h"
#include "screen/PuzzleBoardBuilder.h"
#include "screen/PuzzleCamera.h"
#include "screen/PuzzleHudBuilder.h"
#include "screen/PuzzleModule.h"
#include "screen/PuzzleUI.h"
#include "screen/TutorialBuilder.h"
#include "shell/GameFlowPopupViews.h"
#include "shell/OfferPopupViews.h"
#include "shell/PopupPause.h"
#include "shell/PopupResult.h"
#include "shell/ConfigLoader.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    using namespace Platform;

    namespace
    {
        constexpr float SideMargin = 40;
    }

    void BuildPuzzleScene(Scene& scene)
    {
        SceneObject& root = scene.CreateObject("PuzzleModule");
        auto& module = root.AddComponent<PuzzleModule>();
        auto& installer = root.AddComponent<InstallerPuzzle>();
        auto& uiInstaller = root.AddComponent<InstallerPuzzleUI>();
        // The installers join the module here while still empty; their references arrive further
        // down, once the objects exist, so both must be filled before they install anything.
        module.AddInstaller(installer);
        module.AddInstaller(uiInstaller);
        auto& config = root.CreateChild("ConfigLoader").AddComponent<ConfigLoader>();
        auto& banner = root.CreateChild("BannerAdEnabler").AddComponent<BannerAdEnabler>();
        module.SetServices({&config, &banner});

        SceneObject& canvas = Ui::CreateCanvas(scene, "PuzzleCanvas");
        SceneObject& screen = Ui::CreateElement(canvas, "PuzzleUI", RectLayout::Stretch());
        screen.AddComponent<BannerInset>();
        // The board fits between the top bar and the booster bar.
        SceneObject& boardArea = Ui::CreateElement(screen, "BoardArea",
                                                   RectLayout::Stretch(SideMargin, PuzzleHudLayout::BoosterBarHeight,
                                                                       SideMargin, PuzzleHudLayout::TopBarHeight));

        PuzzleBoardOptions options;
        options.AnchorCanvas = canvas.GetComponent<Canvas>();
        options.AnchorRect = boardArea.GetComponent<RectTransform>();
        // The options point into the canvas built above, so the canvas and the board area have to
        // exist before this call.
        const PuzzleBoardObjects board = BuildPuzzleBoard(scene, options);
        installer.SetReferences(&config, board);
        // The display draws after the board's camera, so that the tutorial's overlay can come
        // after it and the lifted cells after that.
        auto& screenCanvas = *canvas.GetComponent<Canvas>();
        screenCanvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        // This can only follow the board's construction, which creates the camera.
        screenCanvas.SetWorldCamera(board.Camera->Object().GetComponent<Camera>());

        // Popups go below the screen object, whose back key they shadow, and after the display
        // so that they draw over it.
        auto& puzzleUI = screen.AddComponent<PuzzleUI>();
        // The screen is passed twice, as the display's parent and as the popups' container,
        // because the popups below are built straight under it. Moving them to another parent
        // means changing the second argument too.
        const PuzzleHudObjects hud = BuildPuzzleHud(screen, &screen);
        auto& popupPause = UI::GameFlowPopupViews::BuildPopupPause(screen);
        auto& popupResult = UI::GameFlowPopupViews::BuildPopupResult(screen);
        const auto offerPopups = UI::OfferPopupViews::BuildOfferPopups(screen);
        // No ad interrupts the first lesson.
        hud.AdInvoker->SetPassed({Tutorial::TutorialID::ShrinkGroup});
        // Built after the popups and given the board's objects as well as the screen, so it cannot
        // move above either.
        const TutorialObjects tutorial = BuildTutorial(scene, board, &screen);
        uiInstaller.SetReferences(&puzzleUI, hud, &popupResult, &popupPause, tutorial);
        // The offer popups reach the installer through a call of their own, separate from the
        // pause and result popups above.
        uiInstaller.SetOfferPopups(offerPopups);
    }
}
