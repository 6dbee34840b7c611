/*
 * Builds curves from keyframes and evaluates them at a time. The constructor and AddKey both keep
 * the keys in ascending time order, and Evaluate's binary search depends on that. Linear,
 * EaseInOut and Constant differ only in the tangents and values they give their keys.
 */
#include "platform/scene/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
    AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys))
    {
        // Keys that share a time keep the order they were given in; between the first and last
        // key, the later of them counts from that time on.
        std::stable_sort(_keys.begin(), _keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
    }

    AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        // Equal times would make the slope below divide by zero, so one key is left, holding the
        // start value.
        if (timeStart == timeEnd)
            return AnimationCurve({{timeStart, valueStart, 0, 0}});
        float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
        return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
    }

    AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
    {
        if (timeStart == timeEnd)
            return AnimationCurve({{timeStart, valueStart, 0, 0}});
        return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
    }

    AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
    {
        return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
    }

    void AnimationCurve::AddKey(Keyframe key)
    {
        // Inserts after keys of the same time, matching the stable sort.
        auto at = std::upper_bound(_keys.begin(), _keys.end(), key.Time,
                                   [](float time, const Keyframe& k) { return time < k.Time; });
        _keys.insert(at, key);
    }

    float AnimationCurve::Evaluate(float time) const
    {
        if (_keys.empty())
            return 0;
        if (time <= _keys.front().Time)
            return _keys.front().Value;
        if (time >= _keys.back().Time)
            return _keys.back().Value;
        auto next =
            std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
        // For a time strictly between the first and last key, next is neither begin nor end, so
        // both neighbours exist.
        const Keyframe& b = *next;
        const Keyframe& a = *(next - 1);
        float span = b.Time - a.Time;
        if (span <= 0)
            return b.Value;
        if (std::isinf(a.OutTangent) || std::isinf(b.InTangent))
            return a.Value;
        // Tangents are per unit of time while s runs from 0 to 1, hence the factor span below.
        // EaseInOut(0, 0, 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
        float s = (time - a.Time) / span;
        float s2 = s * s;
        float s3 = s2 * s;
        float h00 = 2 * s3 - 3 * s2 + 1;
        float h10 = s3 - 2 * s2 + s;
        float h01 = -2 * s3 + 3 * s2;
        float h11 = s3 - s2;
        return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
    }
}
