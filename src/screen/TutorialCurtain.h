#pragma once

#include "platform/scene/Component.h"

namespace Platform
{
    class Camera;
    class Canvas;
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // Keeps a popup that opens over a lesson (the pause on losing focus, the back key) on top:
    // while one is open the lesson's overlay and camera step aside and the board's camera draws
    // the lifted cells in their places.
    class TutorialCurtain : public Platform::Component
    {
    public:
        struct Parts
        {
            Platform::SceneObject* PopupsContainer = nullptr;
            Platform::Camera* BoardCamera = nullptr;
            Platform::Camera* TutorialCamera = nullptr;
            Platform::Canvas* Overlay = nullptr;
            int TutorialLayer = 0;
        };

        void SetParts(const Parts& parts) { _parts = parts; }
        bool Drawn() const { return !_aside; }

    protected:
        void LateUpdate() override;

    private:
        Parts _parts;
        bool _aside = false;
    };
}
