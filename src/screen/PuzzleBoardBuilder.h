#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Platform
{
    class Camera;
    class Canvas;
    class DiContainer;
    class RectTransform;
    class Scene;
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoardSettings;
    class CellsConnectors;
    class CellsContainer;
    class NumbersBackground;
    class NumbersBoard;
    class NumbersController;
    class PuzzleCamera;

    // The board's objects in a scene, for the scene's installer to bind.
    struct PuzzleBoardObjects
    {
        Platform::SceneObject* Root = nullptr;
        NumbersBoard* Board = nullptr;
        BoardSettings* Settings = nullptr;
        CellsContainer* Cells = nullptr;
        CellsConnectors* Connectors = nullptr;
        NumbersBackground* Background = nullptr;
        NumbersController* Controller = nullptr;
        PuzzleCamera* Camera = nullptr;
        // Where the board must fit: a rectangle of a screen canvas.
        Platform::Canvas* AnchorCanvas = nullptr;
        Platform::RectTransform* AnchorRect = nullptr;
    };

    struct PuzzleBoardOptions
    {
        // The interface rectangle the board fits into; without one the builder makes a canvas
        // whose rectangle leaves the given margins (design units) for the top bar and the
        // booster bar.
        Platform::Canvas* AnchorCanvas = nullptr;
        Platform::RectTransform* AnchorRect = nullptr;
        float MarginTop = 330;
        float MarginBottom = 420;
        float MarginSides = 40;
        // Half the camera's height in board units at scale 1.
        float OrthographicSize = 5;
        Platform::Color Backdrop = Platform::Rgb(0x1B2440);
        Platform::Color Plate = Platform::Rgb(0x2A3760);
        int CameraDepth = 0;
    };

    // Builds the puzzle board's object tree in a scene: the camera with its fitting, the board
    // with its plate, containers and thaw effect, and the settings, registry, connectors and
    // controller objects, each with the templates and values the editor would set.
    PuzzleBoardObjects BuildPuzzleBoard(Platform::Scene& scene, const PuzzleBoardOptions& options = {});

    // Binds the board's objects as single instances in the order the puzzle scene expects
    // (settings, registry, connectors, controller (also as INumbersController), board, plate)
    // and registers the camera's hooks, which the scene's own injection then serves. The
    // board's sounds, haptics and analytics are bound by BindBoardServices.
    void BindPuzzleBoard(Platform::DiContainer& container, const PuzzleBoardObjects& objects);
}
