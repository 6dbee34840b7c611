/*
 * Turns a freeze level into one visible ice frame and later fades that ice away. SetFreezeLevel
 * picks the frame and either jumps to it or starts a routine that steps there through SetFrame,
 * the one place that switches frames. PlayUnfreeze leaves the frame index alone and works on the
 * alpha of the sprites gathered in Awake, so Reset has to restore both frame and alpha before the
 * ice is used again.
 */
#include "screen/CellSnow.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    namespace
    {
        float FrameTime()
        {
            const Platform::Clock* clock = Platform::Clock::Current();
            return clock != nullptr ? static_cast<float>(clock->DeltaTime()) : 0.0f;
        }
    }

    void CellSnow::Awake()
    {
        SetFrame(-1);
        _sprites.clear();
        for (Platform::SceneObject* frame : _parts.Frames)
        {
            for (auto* sprite : frame->GetComponentsInChildren<Platform::SpriteRenderer>(true))
            {
                _sprites.push_back(sprite);
            }
        }
        if (_parts.LevelLabel != nullptr)
        {
            for (auto* sprite : _parts.LevelLabel->Object().GetComponentsInChildren<Platform::SpriteRenderer>(true))
            {
                _sprites.push_back(sprite);
            }
        }
    }

    void CellSnow::SetFrame(int frame)
    {
        for (Platform::SceneObject* each : _parts.Frames)
        {
            each->SetActive(false);
        }
        // An index outside the row, such as -1 for no ice, leaves all frames off but is still
        // stored as the current one.
        if (frame >= 0 && frame < FrameCount())
        {
            _parts.Frames[static_cast<std::size_t>(frame)]->SetActive(true);
        }
        _currentFrame = frame;
    }

    void CellSnow::SetFreezeLevel(int level, float time)
    {
        // The old routine has to end first, or two routines would call SetFrame with different
        // targets.
        if (_routine.IsValid())
        {
            StopRoutine(_routine);
            _routine = {};
        }
        // A level ends on the last frame of its group, capped at the end of the row. With 5 frames
        // per level and 12 frames, level 2 gives min(10, 12) - 1 = 9, level 3 gives 11 and level 0
        // gives -1.
        const int target = std::min(level * _parts.FramesPerLevel, FrameCount()) - 1;
        if (target != _currentFrame)
        {
            if (time > 0 && Object().ActiveInHierarchy())
            {
                _routine = StartRoutine(LerpFrame(target, time));
            }
            else
            {
                SetFrame(target);
            }
        }
        if (_parts.Snowballs != nullptr)
        {
            if (level > 0)
            {
                if (!_parts.Snowballs->IsEmitting())
                {
                    _parts.Snowballs->Play();
                }
            }
            else if (_parts.Snowballs->IsEmitting())
            {
                _parts.Snowballs->Stop();
            }
        }
        if (_parts.LevelLabel != nullptr)
        {
            _parts.LevelLabel->Object().SetActive(target > 0);
            _parts.LevelLabel->SetText(std::to_string(level));
        }
    }

    Platform::Routine CellSnow::LerpFrame(int target, float time)
    {
        const int start = _currentFrame;
        float elapsed = 0;
        while (elapsed < time)
        {
            // The cast drops the fraction toward zero, so both directions work: from 4 to 9,
            // halfway gives 2 and frame 6; from 9 to 4 it gives -2 and frame 7.
            const int k = static_cast<int>(elapsed / time * static_cast<float>(target - start));
            SetFrame(start + k);
            elapsed += FrameTime();
            co_await Platform::WaitForNextFrame{};
        }
        // The loop can end short of the target, so it is set here. Clearing the handle tells
        // SetFreezeLevel that no change is running.
        SetFrame(target);
        _routine = {};
    }

    void CellSnow::Reset()
    {
        // With 0 stored, the target of -1 differs, so SetFreezeLevel calls SetFrame even if -1 was
        // already current.
        _currentFrame = 0;
        SetFreezeLevel(0, 0);
        SetGlobalAlpha(1);
    }

    void CellSnow::SetGlobalAlpha(float alpha)
    {
        _alpha = alpha;
        if (_parts.LevelLabel != nullptr)
        {
            _parts.LevelLabel->SetColor(_parts.LevelLabel->color().WithAlpha(alpha));
        }
        for (Platform::SpriteRenderer* sprite : _sprites)
        {
            sprite->SetColor(sprite->color().WithAlpha(alpha));
        }
    }

    void CellSnow::PlayUnfreeze(float time)
    {
        if (_parts.Snowballs != nullptr)
        {
            _parts.Snowballs->Stop();
        }
        if (!Object().ActiveInHierarchy())
        {
            SetGlobalAlpha(0);
            return;
        }
        StartRoutine(PlayUnfreezeRoutine());
        StartRoutine(HideFrame(time));
    }

    Platform::Routine CellSnow::PlayUnfreezeRoutine()
    {
        if (_parts.UnfreezeAnimator == nullptr)
        {
            co_return;
        }
        _parts.UnfreezeAnimator->SetActive(true);
        auto* animator = _parts.UnfreezeAnimator->GetComponentInChildren<Platform::Animator>(true);
        double waited = 0;
        co_await Platform::WaitForNextFrame{};
        // Bounded: an effect that never reaches its last state must not keep the object on.
        while (animator != nullptr && animator->CurrentStateName(0) != "Finished" && waited < FinishedWaitLimit)
        {
            waited += FrameTime();
            co_await Platform::WaitForNextFrame{};
        }
        _parts.UnfreezeAnimator->SetActive(false);
    }

    Platform::Routine CellSnow::HideFrame(float time)
    {
        float elapsed = 0;
        while (elapsed < time)
        {
            // With a time of 0.1 and 0.025 elapsed, the alpha is 0.75.
            SetGlobalAlpha(1 - std::clamp(elapsed / time, 0.0f, 1.0f));
            elapsed += FrameTime();
            co_await Platform::WaitForNextFrame{};
        }
        SetGlobalAlpha(0);
    }

    bool CellSnow::LevelLabelShown() const
    {
        return _parts.LevelLabel != nullptr && _parts.LevelLabel->Object().ActiveSelf();
    }

    bool CellSnow::SnowballsPlaying() const
    {
        return _parts.Snowballs != nullptr && _parts.Snowballs->IsEmitting();
    }
}
