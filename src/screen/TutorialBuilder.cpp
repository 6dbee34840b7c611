/*
 * Puts the lesson layer over a puzzle board and hands it to the scene's container. BuildTutorial
 * gives the lifted cells a layer and a camera of their own, lays a canvas between the two cameras,
 * has MakeOverlay create an overlay per lesson, and passes the same objects to the curtain and the
 * controller. BindTutorial then registers what BuildTutorial returned, so it has to run second.
 * The drawing order is what makes the effect work: board, dim overlay, lifted cells.
 */
#include "screen/TutorialBuilder.h"

#include "platform/di/DiContainer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/SortingLayer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiFactory.h"
#include "screen/BoardServices.h"
#include "screen/CellsConnectors.h"
#include "screen/CellsContainer.h"
#include "screen/CreateMagnetTutorial.h"
#include "screen/ImproveCellTutorial.h"
#include "screen/InstallerPuzzle.h"
#include "screen/NumbersBoard.h"
#include "screen/NumbersController.h"
#include "screen/PuzzleBoardBuilder.h"
#include "screen/PuzzleCamera.h"
#include "screen/PuzzleHudBuilder.h"
#include "screen/ShrinkGroupTutorial.h"
#include "screen/TutorialController.h"
#include "screen/TutorialCurtain.h"
#include "screen/TutorialRandom.h"
#include "screen/UnfreezeCellTutorial.h"
#include "screen/UseMagnetTutorial.h"
#include "services/GameConfig.h"
#include "services/UserProfile.h"
#include "shell/PopupViews.h"
#include "utilities/EnumExtensions.h"

#include <memory>
#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    using namespace Platform;
    using Tutorial::PuzzleTutorialBase;
    using Tutorial::TutorialID;

    namespace
    {
        // Drawn after the board's camera and its canvases (the display among them).
        constexpr int CanvasOrder = 10;
        constexpr float TextSize = 60;
        constexpr float TextMargin = 60;
        constexpr float BarsDim = 0.9f;

        // A band across the screen at one edge, of a fixed height.
        RectLayout Band(float edge, float height)
        {
            // Edge 1 puts the anchors and the pivot on the top side, so the band hangs down from
            // it; edge 0 makes it grow up from the bottom. The x anchors span the full width, so a
            // SizeDelta.x of 0 means exactly as wide as the parent.
            RectLayout layout;
            layout.AnchorMin = {0, edge};
            layout.AnchorMax = {1, edge};
            layout.Pivot = {0.5f, edge};
            layout.SizeDelta = {0, height};
            return layout;
        }

        // Step has to offer SetParts(TutorialID) and Skip(). The children are created from back to
        // front: the dims first, then the text and the button that must lie over them.
        template <class Step>
        Step& MakeOverlay(SceneObject& canvas, TutorialID id)
        {
            // The overlay starts inactive; TutorialStep::Show activates it and Hide switches it
            // off again.
            SceneObject& root = Ui::CreateElement(canvas, Utilities::EnumExtensions::ToString(id) + " Tutorial",
                                                  RectLayout::Stretch(), false);
            // TutorialStep::Construct looks for this group on the step's own object, so it belongs
            // on root and not on a child. Without it Fade returns at once and the overlay appears
            // and disappears abruptly.
            root.AddComponent<CanvasGroup>();
            const Color dim = UI::Palette::Backdrop;
            // The bars' parts take touches, so the display does not react, and hide the bars
            // more, so the text over them reads well; the board's part lets touches through to
            // the lifted cells.
            const Color deep = dim.WithAlpha(BarsDim);
            Ui::CreateImage(root, "Top Dim", Band(1, PuzzleHudLayout::TopBarHeight), "", deep);
            Ui::CreateImage(root, "Bottom Dim", Band(0, PuzzleHudLayout::BoosterBarHeight), "", deep);
            // The insets equal the heights of the two bars, so the three dims meet without
            // overlapping; an overlap would show as a darker strip.
            Ui::CreateImage(root, "Board Dim",
                            RectLayout::Stretch(0, PuzzleHudLayout::BoosterBarHeight, 0, PuzzleHudLayout::TopBarHeight),
                            "", dim)
                .SetRaycastTarget(false);
            RectLayout textBand = Band(1, PuzzleHudLayout::TopBarHeight);
            // On a stretched band the width is relative to the parent: -2 * 60 = -120 leaves 60
            // units free on either side.
            textBand.SizeDelta.x = -2 * TextMargin;
            Text& text = UI::PopupViews::MakeLabel(root, "Text", textBand, TutorialTerm(id), TextSize, Color::White());
            text.SetRaycastTarget(false);
            text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
            text.SetWordWrapping(true);
            // Raised by half the bar's height from the bottom centre, which places it over the
            // booster bar. It is created after Bottom Dim, which takes touches too and would
            // otherwise cover it.
            Button& skip = UI::PopupViews::MakeButton(
                root, "Skip", RectLayout::At({0.5f, 0}, {0, PuzzleHudLayout::BoosterBarHeight / 2}, {420, 150}),
                TutorialSkipTerm, UI::Palette::Blue);
            auto& step = root.AddComponent<Step>();
            step.SetParts(id);
            // Capturing the reference refers to the component itself, not to the local name, so
            // the listener stays valid after this function returns. A tap without a showing in
            // progress does nothing, since Finish then has no token.
            skip.onClick().AddListener([&step] { step.Skip(); });
            return step;
        }
    }

    // The switch has no default, so a compiler with enum warnings enabled can point out an id that
    // has no case here.
    const char* TutorialTerm(TutorialID id)
    {
        switch (id)
        {
        case TutorialID::ShrinkGroup:
            return "tutorial.shrink.group";
        case TutorialID::CreateMagnet:
            return "tutorial.create.magnet";
        case TutorialID::UseMagnet:
            return "tutorial.use.magnet";
        case TutorialID::UnfreezeCell:
            return "tutorial.unfreeze.cell";
        case TutorialID::ImproveCell:
            return "tutorial.improve.cell";
        }
        return "";
    }

    TutorialObjects BuildTutorial(Scene& scene, const PuzzleBoardObjects& board, SceneObject* popupsContainer)
    {
        // Must come before NameToLayer: the index found there is shifted into the camera masks
        // below, so the layer has to exist by then.
        PuzzleTutorialBase::EnsureLayers();
        const int tutorialLayer = LayerMask::NameToLayer(PuzzleTutorialBase::TutorialLayer);
        TutorialObjects objects;

        auto& boardCamera = *board.Camera->Object().GetComponent<Camera>();
        // Clears just this layer's bit: for layer 8, 1 << 8 is 256, and the other layers stay
        // visible. If the bit stayed set, the board's camera would draw the lifted cells as well,
        // beneath the dim.
        boardCamera.SetCullingMask(boardCamera.CullingMask() & ~(1 << tutorialLayer));
        // As a child of the board camera's object, it moves along with that camera.
        SceneObject& cameraObject = board.Camera->Object().CreateChild("Tutorial Camera");
        Transform::Of(cameraObject);
        auto& camera = cameraObject.AddComponent<Camera>();
        // The same orthographic size keeps lifted cells at the scale they have on the board. The
        // higher depth draws them later, and clearing nothing preserves the board and the dim
        // already on screen.
        camera.SetOrthographicSize(boardCamera.OrthographicSize());
        camera.SetDepth(boardCamera.Depth() + 1);
        camera.SetClearFlags(Camera::ClearFlags::Nothing);
        camera.SetCullingMask(1 << tutorialLayer);
        // Uses the board's own anchor canvas and rect, so both cameras are fitted from the same
        // inputs.
        PuzzleCamera::Parts mirror;
        mirror.Parrent = board.Camera;
        mirror.AnchorCanvas = board.AnchorCanvas;
        mirror.AnchorRect = board.AnchorRect;
        cameraObject.AddComponent<PuzzleCamera>().SetParts(mirror);
        objects.Camera = &cameraObject;

        SceneObject& canvas = Ui::CreateCanvas(scene, "TutorialCanvas", CanvasOrder);
        auto& root = *canvas.GetComponent<Canvas>();
        // Drawn through the board's camera, the canvas ends up below the tutorial camera's
        // picture. A canvas laid over the whole screen would dim the lifted cells too.
        root.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        root.SetWorldCamera(&boardCamera);
        objects.Canvas = &canvas;

        // The order is the priority: TutorialController::Update takes the first ready step, so
        // moving an entry changes which lesson wins when several fit.
        objects.Steps = {&MakeOverlay<Tutorial::ShrinkGroupTutorial>(canvas, TutorialID::ShrinkGroup),
                         &MakeOverlay<Tutorial::CreateMagnetTutorial>(canvas, TutorialID::CreateMagnet),
                         &MakeOverlay<Tutorial::UseMagnetTutorial>(canvas, TutorialID::UseMagnet),
                         &MakeOverlay<Tutorial::UnfreezeCellTutorial>(canvas, TutorialID::UnfreezeCell),
                         &MakeOverlay<Tutorial::ImproveCellTutorial>(canvas, TutorialID::ImproveCell)};
        objects.Curtain = &canvas.AddComponent<TutorialCurtain>();
        // Filled by position: the board's camera comes before the tutorial's. Both have the same
        // type, so swapping them would still compile.
        objects.Curtain->SetParts({popupsContainer, &boardCamera, &camera, &root, tutorialLayer});
        // The controller has an object of its own, apart from the overlays, because those are
        // inactive between showings while it has to keep updating.
        objects.Controller = &canvas.CreateChild("Tutorial Controller").AddComponent<Tutorial::TutorialController>();
        // A vector of derived pointers does not convert to a vector of base pointers, so the list
        // is copied element by element.
        objects.Controller->SetParts(popupsContainer,
                                     std::vector<Tutorial::TutorialStep*>(objects.Steps.begin(), objects.Steps.end()));
        return objects;
    }

    void BindTutorial(DiContainer& container, const TutorialObjects& objects)
    {
        // A generator bound earlier is kept, so a scripted one has to be bound before this call.
        if (container.TryResolve<Tutorial::TutorialRandom>() == nullptr)
            container.Bind(std::make_shared<Tutorial::TutorialRandom>(InstallerPuzzle::NextSeed()));
        for (PuzzleTutorialBase* step : objects.Steps)
        {
            container.AddInitializable(*step);
            container.AddDisposable(*step);
        }
        // The controller is Offline until its Initialize runs; before that, Update starts no
        // lesson.
        container.Bind<Tutorial::TutorialController>(*objects.Controller);
    }
}
