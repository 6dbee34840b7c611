#pragma once

#include "platform/scene/AnimationCurve.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform
{
    class Animator;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The magnet marker of a cell view, with its pop-in and its activation, and the curves and
    // times with which a fired magnet pulls the cells of its level.
    class MagnetObject : public Platform::Component
    {
    public:
        struct Parts
        {
            Platform::Animator* Animator = nullptr;
            int ShowTrigger = 0;
            int ActivateTrigger = 0;
            float PrepareTime = 0.2f;
            float FlyTime = 0.4f;
            Platform::AnimationCurve AttractionCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
            Platform::AnimationCurve RotationCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
            std::string HiddenStateName = "magnet_hidden";
        };

        void SetParts(Parts parts) { _parts = std::move(parts); }

        float PrepareTime() const { return _parts.PrepareTime; }
        float FlyTime() const { return _parts.FlyTime; }
        const Platform::AnimationCurve& AttractionCurve() const { return _parts.AttractionCurve; }
        const Platform::AnimationCurve& RotationCurve() const { return _parts.RotationCurve; }

        void Show();
        void Activate();
        bool IsHidden() const;

    private:
        Parts _parts;
    };
}
