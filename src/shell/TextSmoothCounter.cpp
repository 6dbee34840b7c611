/*
 * Moves a displayed integer towards a target and writes it to the text on the same object.
 * SetValue only stores the target and the start time; Update works out the elapsed fraction, and
 * Ease applies it to the number now shown, not to the one at the start, so the steps compound. The
 * arithmetic is done in integers, since a double cannot hold every 64-bit value exactly.
 */
#include "shell/TextSmoothCounter.h"

#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "platform/localisation/TextFormat.h"
#include "utilities/NumberExtensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Korvane::Utilities
{
    namespace
    {
        // A 64-bit distance times a 7-digit mantissa can reach about 1.8e26, far beyond 64 bits.
        __extension__ typedef unsigned __int128 Wide;

        // t in [0, 1] as mantissa * 10^-scale with at most 7 significant digits, the way a
        // float becomes a decimal.
        void ToDecimal(float t, std::uint64_t& mantissa, int& scale)
        {
            char text[32];
            // 0.25 prints as 2.500000e-01: digits 2500000 and exponent -1 give scale 7, and
            // dropping the zeros leaves 25 with scale 2.
            std::snprintf(text, sizeof text, "%.6e", static_cast<double>(t));
            // d.dddddde±XX
            std::uint64_t digits = 0;
            for (const char* p = text; *p != 'e'; ++p)
                if (*p >= '0' && *p <= '9')
                    digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            const int exponent = std::atoi(std::strchr(text, 'e') + 1);
            mantissa = digits;
            scale = 6 - exponent;
            while (scale > 0 && mantissa % 10 == 0)
            {
                mantissa /= 10;
                --scale;
            }
        }

        // ceil(distance * mantissa / 10^scale), without overflow.
        std::uint64_t ScaledCeil(std::uint64_t distance, std::uint64_t mantissa, int scale)
        {
            Wide product = static_cast<Wide>(distance) * mantissa;
            if (product == 0)
                return 0;
            if (scale <= 0)
            {
                // Only t = 1 (mantissa 1, scale 0) gets here.
                return distance;
            }
            // The product stays below 10^27, so the quotient is a fraction above 0 and rounds up
            // to 1. Leaving here also keeps the divisor within 128 bits.
            if (scale > 30)
                return 1;
            Wide divisor = 1;
            for (int i = 0; i < scale; ++i)
                divisor *= 10;
            // Distance 10 at t = 0.25 is 250 / 100: quotient 2, remainder 50, so the result is 3.
            Wide quotient = product / divisor;
            if (product % divisor != 0)
                ++quotient;
            return static_cast<std::uint64_t>(quotient);
        }
    }

    std::uint64_t TextSmoothCounter::Ease(std::uint64_t visual, std::uint64_t target, float t)
    {
        // NaN makes both range comparisons false, so it needs its own test before t reaches
        // ToDecimal.
        if (std::isnan(t) || t <= 0)
            return visual;
        if (t >= 1)
            return target;
        std::uint64_t mantissa = 0;
        int scale = 0;
        ToDecimal(t, mantissa, scale);
        // The values are unsigned, so each direction subtracts the smaller from the larger. With t
        // below 1 the step is never longer than the distance, so the target is not overshot.
        if (target >= visual)
            return visual + ScaledCeil(target - visual, mantissa, scale);
        return visual - ScaledCeil(visual - target, mantissa, scale);
    }

    Platform::Text* TextSmoothCounter::Label()
    {
        if (_text == nullptr)
            _text = Object().GetComponent<Platform::Text>();
        return _text;
    }

    void TextSmoothCounter::Show(const std::string& number)
    {
        if (auto* label = Label())
            label->SetText(Platform::FormatText(_textFormat, {number}));
    }

    void TextSmoothCounter::Awake()
    {
        Show(std::to_string(_visualValue));
    }

    void TextSmoothCounter::SetValue(std::uint64_t value)
    {
        // A new target restarts the fraction at 0, while the number shown carries on from where it
        // is.
        _setTime = Root().Resolve<Platform::Clock>().Time();
        _targetValue = value;
    }

    void TextSmoothCounter::Update()
    {
        if (_visualValue == _targetValue)
            return;
        const double now = Root().Resolve<Platform::Clock>().Time();
        // A lerp time of 0 arrives at once instead of dividing by it.
        const float t = _lerpTime > 0 ? static_cast<float>((now - _setTime) / _lerpTime) : 1.0f;
        // From 0 to 100 over 1 s, a frame at 0.25 s shows 25; the next at 0.5 s adds half of the
        // remaining 75, rounded up, and shows 63.
        const std::uint64_t v = Ease(_visualValue, _targetValue, t);
        if (v == _visualValue)
            return;
        _visualValue = v;
        Show(NumberExtensions::ToBigNumberString(v, NumberExtensions::ThinSpace));
    }
}
