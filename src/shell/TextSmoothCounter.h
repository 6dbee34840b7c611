#pragma once

#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace Platform
{
    class Text;
}

namespace Korvane::Utilities
{
    // A number label that eases towards the value it was given: each frame it moves by the
    // growing fraction of the way that the time since SetValue makes of its lerp time, and
    // arrives when that time is over.
    class TextSmoothCounter : public Platform::Component
    {
    public:
        static constexpr const char* DefaultTextFormat = "{0}";
        static constexpr float DefaultLerpTime = 1.0f;

        // Scene-set values.
        void SetTextFormat(std::string format) { _textFormat = std::move(format); }
        void SetLerpTime(float seconds) { _lerpTime = seconds; }

        void SetValue(std::uint64_t value);

        std::uint64_t VisualValue() const { return _visualValue; }
        std::uint64_t TargetValue() const { return _targetValue; }

        // visual + (target - visual) * t in exact decimals, t taken to 7 significant digits,
        // rounded towards the target; t is clamped to 0..1.
        static std::uint64_t Ease(std::uint64_t visual, std::uint64_t target, float t);

    protected:
        void Awake() override;
        void Update() override;

    private:
        Platform::Text* Label();
        void Show(const std::string& number);

        std::string _textFormat = DefaultTextFormat;
        float _lerpTime = DefaultLerpTime;
        Platform::Text* _text = nullptr;
        std::uint64_t _visualValue = 0;
        std::uint64_t _targetValue = 0;
        double _setTime = 0;
    };
}
