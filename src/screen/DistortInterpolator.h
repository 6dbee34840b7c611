#pragma once

#include "platform/scene/AnimationCurve.h"

namespace Platform
{
    class Renderer;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The board-wide thaw: the effect's renderer shows, and its "_Gradient" and "_Distort"
    // follow one curve.
    class DistortInterpolator
    {
    public:
        DistortInterpolator(Platform::Renderer* renderer, const Platform::AnimationCurve& gradientCurve);

        void Evaluate(float t);
        void Finish();

        static int GradientId();
        static int DistortId();

    private:
        Platform::Renderer* _renderer;
        const Platform::AnimationCurve* _gradientCurve;
    };
}
