/*
 * Drives the curtain through the opacity, touch blocking and active state of one canvas group. A
 * fade-in picks the look and blocks touch before its routine starts, while a fade-out unblocks
 * only after its routine has reached the end. Each routine takes a number from the shared counter,
 * and one that finds a newer number completes its task and stops, so overlapping fades do not
 * fight over the opacity.
 */
#include "shell/Loading.h"

#include "platform/async/TaskCompletionSource.h"
#include "platform/ui/Canvas.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "shell/OverlayFade.h"

namespace Korvane::Orlath::UI
{
    void Loading::SelectLook(Type type)
    {
        // Both looks go off first, so at most one is on afterwards; if the wanted object is
        // missing, neither is.
        if (_colorObject != nullptr)
            _colorObject->SetActive(false);
        if (_spriteObject != nullptr)
            _spriteObject->SetActive(false);
        if (type == Type::Sprite && _spriteObject != nullptr)
            _spriteObject->SetActive(true);
        else if (type == Type::White && _colorObject != nullptr)
            _colorObject->SetActive(true);
    }

    void Loading::Block(bool block)
    {
        if (_background == nullptr)
            return;
        _background->SetBlocksRaycasts(block);
        _background->Object().SetActive(block);
    }

    bool Loading::IsShown() const
    {
        return _background != nullptr && _background->Object().ActiveSelf();
    }

    void Loading::ForceFadeIn(Type type)
    {
        // A running fade now finds a number other than its own and stops, so it cannot overwrite
        // the full opacity set below.
        ++_fade;
        SelectLook(type);
        if (_background != nullptr)
            _background->SetAlpha(1);
        Block(true);
    }

    Platform::Task<> Loading::FadeInAsync(Type type)
    {
        SelectLook(type);
        Block(true);
        Platform::TaskCompletionSource<> done;
        StartRoutine(FadeRoutine(0, 1, done, false));
        return done.GetTask();
    }

    Platform::Task<> Loading::FadeOutAsync()
    {
        Platform::TaskCompletionSource<> done;
        StartRoutine(FadeRoutine(1, 0, done, true));
        return done.GetTask();
    }

    Platform::Routine Loading::FadeRoutine(float from, float to, Platform::TaskCompletionSource<> done, bool hideAfter)
    {
        // A newer fade or a forced curtain takes over: this one then changes nothing more.
        const std::uint64_t fade = ++_fade;
        const auto& clock = Root().Resolve<Platform::Clock>();
        const double start = clock.Time();
        const double finish = start + _fadeTime;
        // A start at 10.0 with a fade time of 0.3 runs until 10.3. A fade time of zero skips the
        // loop and goes straight to the final opacity.
        while (clock.Time() < finish)
        {
            if (fade != _fade)
            {
                done.TrySetResult();
                co_return;
            }
            if (_background != nullptr)
                _background->SetAlpha(Shell::FadeAlpha(from, to, clock.Time() - start, _fadeTime));
            co_await Platform::WaitForNextFrame{};
        }
        // A newer fade may have begun during the last wait, after the loop's own check, so the
        // number is compared again before the final opacity is set.
        if (fade != _fade)
        {
            done.TrySetResult();
            co_return;
        }
        if (_background != nullptr)
            _background->SetAlpha(to);
        done.TrySetResult();
        // The waiter has gone on and may have begun the next fade: then the curtain stays.
        if (hideAfter && fade == _fade)
            Block(false);
    }
}
