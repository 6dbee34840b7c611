/*
 * Creates the puzzle board's objects in a scene and then publishes them in a container. Building
 * comes first: it settles the sorting layers, makes the camera and the interface rectangle the
 * board must fit, then the board with its holders, and last the objects that hold settings and
 * logic. The filled struct is the link between the two steps, as binding dereferences the pointers
 * that building stored. Components receive their parts here, while the camera and the controller
 * get their collaborators later through Construct.
 */
#include "screen/PuzzleBoardBuilder.h"

#include "platform/di/DiContainer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/SortingLayer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiFactory.h"
#include "screen/BoardPrefabs.h"
#include "screen/BoardSettings.h"
#include "screen/CellsConnectors.h"
#include "screen/CellsContainer.h"
#include "screen/NumbersBackground.h"
#include "screen/NumbersBoard.h"
#include "screen/NumbersController.h"
#include "screen/PuzzleCamera.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Platform::SceneObject;
    using Platform::Transform;

    namespace
    {
        // The board's sorting layers around "Default"; other layers the game set are kept.
        void EnsureSortingLayers()
        {
            const auto current = Platform::SortingLayer::Layers();
            const auto has = [&](const char* name) {
                return std::find(current.begin(), current.end(), name) != current.end();
            };
            // The new list keeps the present order, puts the two lower layers directly before
            // "Default" and the top layer at the end. For example {"Default", "Fx"} becomes plate,
            // slide, "Default", "Fx", top.
            std::vector<std::string> layers;
            for (const std::string& name : current)
            {
                if (name == "Default")
                {
                    // Layers that already exist stay where they are, so building a second board
                    // adds no duplicates.
                    for (const char* below : {BoardSettings::PlateLayer, BoardSettings::SlideLayer})
                    {
                        if (!has(below))
                        {
                            layers.emplace_back(below);
                        }
                    }
                }
                layers.push_back(name);
            }
            if (!has(BoardSettings::TopLayer))
            {
                layers.emplace_back(BoardSettings::TopLayer);
            }
            if (layers != current)
            {
                Platform::SortingLayer::SetLayers(layers);
            }
        }

        SceneObject& Child(SceneObject& parent, const char* name)
        {
            SceneObject& object = parent.CreateChild(name);
            Transform::Of(object);
            return object;
        }
    }

    // The returned pointers own nothing: the objects belong to the scene, and the struct is useful
    // only while they live.
    PuzzleBoardObjects BuildPuzzleBoard(Platform::Scene& scene, const PuzzleBoardOptions& options)
    {
        // The renderers below name their layers, so the layers have to be there first.
        EnsureSortingLayers();
        PuzzleBoardObjects objects;

        SceneObject& root = scene.CreateObject("Puzzle Board");
        Transform::Of(root);
        objects.Root = &root;

        SceneObject& cameraObject = Child(root, "Puzzle Camera");
        // FitBoard gives the board z 0, so the camera keeps a distance of ten units from it.
        Transform::Of(cameraObject).SetLocalPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<Platform::Camera>();
        camera.SetOrthographicSize(options.OrthographicSize);
        camera.SetBackgroundColor(options.Backdrop);
        camera.SetDepth(static_cast<float>(options.CameraDepth));
        // It shares the object with the Camera component because Construct looks the camera up on
        // its own object.
        objects.Camera = &cameraObject.AddComponent<PuzzleCamera>();

        objects.AnchorCanvas = options.AnchorCanvas;
        objects.AnchorRect = options.AnchorRect;
        // Canvas and rectangle count as a pair: a canvas passed without a rectangle is replaced
        // along with it.
        if (objects.AnchorRect == nullptr)
        {
            SceneObject& canvas = Platform::Ui::CreateCanvas(scene, "Board Canvas");
            // With the default margins, a canvas of 1080 by 1920 units leaves an anchor of 1000 by
            // 1170.
            SceneObject& anchor =
                Platform::Ui::CreateElement(canvas, "Board Anchor",
                                            Platform::RectLayout::Stretch(options.MarginSides, options.MarginBottom,
                                                                          options.MarginSides, options.MarginTop));
            objects.AnchorCanvas = canvas.GetComponent<Platform::Canvas>();
            objects.AnchorRect = anchor.GetComponent<Platform::RectTransform>();
        }
        // The remaining parts keep their defaults, so this camera mirrors no other and fits the
        // board with a frame of 0.5 units.
        PuzzleCamera::Parts cameraParts;
        cameraParts.AnchorCanvas = objects.AnchorCanvas;
        cameraParts.AnchorRect = objects.AnchorRect;
        objects.Camera->SetParts(cameraParts);

        // The board: placed and scaled by the camera.
        SceneObject& board = Child(root, "Board");
        // A child of the board, so the plate moves and scales with it.
        SceneObject& plate = Child(board, "Background");
        auto& plateSprite = plate.AddComponent<Platform::SpriteRenderer>();
        plateSprite.SetSprite(Platform::ProceduralSprites::Get("BoardBackground"));
        plateSprite.SetDrawMode(Platform::SpriteDrawMode::Sliced);
        plateSprite.SetColor(options.Plate);
        plateSprite.SetSortingLayerName(BoardSettings::PlateLayer);
        objects.Background = &plate.AddComponent<NumbersBackground>();
        objects.Background->SetParts({&plateSprite, 0.2f});

        // These holders start empty and go to the settings below. As children of the board they
        // pass its place and scale on to whatever is put in them.
        SceneObject& sides = Child(board, "Sides");
        SceneObject& corners = Child(board, "Corners");
        SceneObject& cells = Child(board, "Cells");

        // Child takes no second argument for CreateChild, so its two steps are written out here.
        SceneObject& distort = board.CreateChild("Thaw", false);
        Transform::Of(distort);
        auto& frost = distort.AddComponent<Platform::SpriteRenderer>();
        frost.SetSprite(Platform::ProceduralSprites::Get("Frost"));
        frost.SetSortingLayerName(BoardSettings::TopLayer);
        frost.SetSortingOrder(20);
        // Each build makes its own material, so two boards do not share one.
        frost.SetSharedMaterial(std::make_shared<Platform::Material>(Platform::Material::DistortShader));

        objects.Board = &board.AddComponent<NumbersBoard>();
        // The curve climbs from 0 to its peak of 1 at time 0.3 and is back at 0 at time 1.
        NumbersBoard::Parts boardParts;
        boardParts.Distort = &frost;
        // Rises quickly, then melts away.
        boardParts.DistortCurve = Platform::AnimationCurve({{0, 0, 0, 4}, {0.3f, 1, 0, 0}, {1, 0, 0, 0}});
        objects.Board->SetParts(std::move(boardParts));

        SceneObject& settingsObject = Child(root, "Board Settings");
        objects.Settings = &settingsObject.AddComponent<BoardSettings>();
        objects.Settings->SetParts({BoardPrefabs::Cell, 1.0f, &cells, &sides, &corners});

        // These logic objects hang on the root beside the board, so the scale the camera sets on
        // the board does not reach them.
        objects.Cells = &Child(root, "Cells Container").AddComponent<CellsContainer>();
        objects.Connectors = &Child(root, "Cells Connectors").AddComponent<CellsConnectors>();
        objects.Connectors->SetParts(
            {BoardPrefabs::SideConnector, BoardPrefabs::CornerConnector, BoardPrefabs::CornerJoint});
        objects.Controller = &Child(root, "Numbers Controller").AddComponent<NumbersController>();
        return objects;
    }

    // Expects a struct filled by BuildPuzzleBoard; a default one holds null pointers, which are
    // dereferenced here.
    void BindPuzzleBoard(Platform::DiContainer& container, const PuzzleBoardObjects& objects)
    {
        container.Bind<BoardSettings>(*objects.Settings);
        container.Bind<CellsContainer>(*objects.Cells);
        container.Bind<CellsConnectors>(*objects.Connectors);
        // One object under two types, so code that asks for the interface reaches the same
        // controller and the same input blocks.
        container.Bind<NumbersController, INumbersController>(*objects.Controller);
        container.Bind<NumbersBoard>(*objects.Board);
        container.Bind<NumbersBackground>(*objects.Background);
        // The hooks matter in pairs: Initialize subscribes to the profile and Dispose ends that
        // subscription.
        container.AddInitializable(*objects.Camera);
        container.AddDisposable(*objects.Camera);
    }
}
