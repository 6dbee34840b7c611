/*
 * Runs the card fades as coroutines. SetCardActive selects the group that Fade animates, so
 * FadeInAsync selects its card first, while FadeOutAsync fades whichever card was selected last
 * and only then deactivates its own. Show chains both halves; FadeIn starts the first one without
 * waiting for it.
 */
#include "shell/Splash.h"

#include "platform/ui/Canvas.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "shell/OverlayFade.h"
#include "utilities/Exceptions.h"

namespace Korvane::Orlath::UI
{
    void Splash::SetCardActive(Type type, bool active)
    {
        switch (type)
        {
        case Type::Splash:
            _canvasGroup = _splash;
            break;
        case Type::Logo:
            _canvasGroup = _logo;
            break;
        default:
            throw Korvane::Utilities::ArgumentOutOfRangeException("type", static_cast<std::int64_t>(type));
        }
        // A card that was never set is tolerated: its fade still takes the full time but changes
        // nothing.
        if (_canvasGroup != nullptr)
            _canvasGroup->Object().SetActive(active);
    }

    Platform::Task<> Splash::Show(Type type)
    {
        co_await FadeInAsync(type);
        co_await FadeOutAsync(type);
    }

    void Splash::FadeIn(Type type)
    {
        Scope().Start(FadeInAsync(type));
    }

    Platform::Task<> Splash::FadeInAsync(Type type)
    {
        SetCardActive(type, true);
        co_await Fade(_bottomFadeMargin, _topFademargin);
    }

    Platform::Task<> Splash::FadeOutAsync(Type type)
    {
        co_await Fade(_topFademargin, _bottomFadeMargin);
        SetCardActive(type, false);
    }

    Platform::Task<> Splash::Fade(float from, float to)
    {
        // Held for the whole fade, since SetCardActive may select another group while this
        // coroutine is suspended.
        Platform::CanvasGroup* group = _canvasGroup;
        const Platform::CancellationToken life = DestroyCancellationToken();
        const auto& clock = Root().Resolve<Platform::Clock>();
        const double start = clock.Time();
        const double finish = start + _fadeTime;
        // With a fade time of zero the loop is skipped and the target alpha applies at once.
        while (clock.Time() < finish)
        {
            if (group != nullptr)
                group->SetAlpha(Shell::FadeAlpha(from, to, clock.Time() - start, _fadeTime));
            co_await Platform::NextFrame(life);
        }
        // The loop ends without drawing the end point, so the exact target is set here.
        if (group != nullptr)
            group->SetAlpha(to);
    }
}
