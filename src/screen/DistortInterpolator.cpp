/*
 * Each Evaluate activates the effect's object and writes one curve value to both shader
 * properties; Finish hides it again. No separate start call is needed. Without a renderer or a
 * shared material both calls do nothing.
 */
#include "screen/DistortInterpolator.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    DistortInterpolator::DistortInterpolator(Platform::Renderer* renderer,
                                             const Platform::AnimationCurve& gradientCurve)
        : _renderer(renderer), _gradientCurve(&gradientCurve)
    {
    }

    int DistortInterpolator::GradientId()
    {
        // The id is looked up on the first call and kept for the rest of the run.
        static const int id = Platform::Shader::PropertyToID("_Gradient");
        return id;
    }

    int DistortInterpolator::DistortId()
    {
        static const int id = Platform::Shader::PropertyToID("_Distort");
        return id;
    }

    void DistortInterpolator::Evaluate(float t)
    {
        if (_renderer == nullptr || !_renderer->SharedMaterial())
        {
            return;
        }
        _renderer->Object().SetActive(true);
        const float value = _gradientCurve->Evaluate(t);
        _renderer->SharedMaterial()->SetFloat(GradientId(), value);
        _renderer->SharedMaterial()->SetFloat(DistortId(), value);
    }

    void DistortInterpolator::Finish()
    {
        if (_renderer == nullptr || !_renderer->SharedMaterial())
        {
            return;
        }
        _renderer->Object().SetActive(false);
        // The material is shared, so a value written to it outlasts the effect unless it is reset.
        _renderer->SharedMaterial()->SetFloat(GradientId(), 0);
    }
}
