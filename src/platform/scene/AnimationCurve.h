#pragma once

#include <vector>

namespace Platform
{
    struct Keyframe
    {
        float Time = 0;
        float Value = 0;
        float InTangent = 0;
        float OutTangent = 0;
    };

    // A curve through keys with tangents (cubic Hermite between keys; an infinite tangent
    // holds the value until the next key), clamped to the first and last key outside them.
    class AnimationCurve
    {
    public:
        AnimationCurve() = default;
        explicit AnimationCurve(std::vector<Keyframe> keys);

        static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
        static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
        static AnimationCurve Constant(float timeStart, float timeEnd, float value);

        // 0 for a curve without keys.
        float Evaluate(float time) const;
        void AddKey(Keyframe key);
        const std::vector<Keyframe>& Keys() const { return _keys; }

    private:
        std::vector<Keyframe> _keys;
    };
}
