#pragma once

#include "platform/async/Task.h"
#include "platform/scene/Component.h"
#include "services/ISplashOverlay.h"

#include <cstdint>

namespace Platform
{
    class CanvasGroup;
}

namespace Korvane::Orlath::UI
{
    // The start-up overlay: a logo card shown once at start and a splash card that covers the
    // service loading. Each card is an opacity group; fades run frame by frame on game time.
    class Splash : public Platform::Component, public ISplashOverlay
    {
    public:
        enum class Type : std::int32_t
        {
            Logo = 0,
            Splash = 1,
        };

        static constexpr float DefaultFadeTime = 0.75f;
        static constexpr int DefaultMinTimeMs = 2000;

        // Scene-set values.
        void SetCards(Platform::CanvasGroup* splash, Platform::CanvasGroup* logo)
        {
            _splash = splash;
            _logo = logo;
        }
        void SetFadeTime(float seconds) { _fadeTime = seconds; }
        void SetMinTimeMs(int milliseconds) { _minTimeMs = milliseconds; }
        void SetFadeMargins(float bottom, float top)
        {
            _bottomFadeMargin = bottom;
            _topFademargin = top;
        }

        int MinTimeMs() const { return _minTimeMs; }

        // Fades the card in, then out.
        Platform::Task<> Show(Type type);
        void FadeIn(Type type);
        // Activates the card and fades it from the bottom margin to the top one.
        Platform::Task<> FadeInAsync(Type type);
        // Fades the card being faded down to the bottom margin, then deactivates the card of
        // type.
        Platform::Task<> FadeOutAsync(Type type);

        void FadeInSplashCard() override { FadeIn(Type::Splash); }

    private:
        // Throws ArgumentOutOfRangeException ("type") for a value outside the enumeration.
        void SetCardActive(Type type, bool active);
        Platform::Task<> Fade(float from, float to);

        Platform::CanvasGroup* _splash = nullptr;
        Platform::CanvasGroup* _logo = nullptr;
        float _fadeTime = DefaultFadeTime;
        int _minTimeMs = DefaultMinTimeMs;
        float _bottomFadeMargin = 0;
        float _topFademargin = 1;
        Platform::CanvasGroup* _canvasGroup = nullptr;
    };
}
