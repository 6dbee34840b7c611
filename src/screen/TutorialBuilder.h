#pragma once

#include "services/TutorialID.h"

#include <vector>

namespace Platform
{
    class DiContainer;
    class Scene;
    class SceneObject;
}

namespace Korvane::Orlath::Tutorial
{
    class PuzzleTutorialBase;
    class TutorialController;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    struct PuzzleBoardObjects;
    class TutorialCurtain;

    // The tutorial's objects in a scene, for the scene's installer to bind.
    struct TutorialObjects
    {
        Platform::SceneObject* Canvas = nullptr;
        Platform::SceneObject* Camera = nullptr;
        // By priority.
        std::vector<Tutorial::PuzzleTutorialBase*> Steps;
        Tutorial::TutorialController* Controller = nullptr;
        TutorialCurtain* Curtain = nullptr;
    };

    // The terms of each lesson's text and of the skip button.
    const char* TutorialTerm(Tutorial::TutorialID id);
    inline constexpr const char* TutorialSkipTerm = "tutorial.skip";

    // Builds the lessons over the board: a camera that draws the "Tutorial" layer after the
    // board's camera, which stops drawing it; a canvas drawn between the two with one inactive
    // overlay per lesson (a dim backdrop that holds the bars' touches back, the lesson's text
    // over the top bar, a skip button over the booster bar); the controller and the curtain,
    // watching popupsContainer.
    TutorialObjects BuildTutorial(Platform::Scene& scene, const PuzzleBoardObjects& board,
                                  Platform::SceneObject* popupsContainer);

    // Binds the lessons and the controller with their hooks, and, unless one is bound, the
    // lessons' generator seeded from the system's entropy.
    void BindTutorial(Platform::DiContainer& container, const TutorialObjects& objects);
}
