#pragma once

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

#include <cstdint>

namespace Platform
{
    class CanvasGroup;
    class SceneObject;
}

namespace Korvane::Orlath::UI
{
    // The curtain over every scene switch: a white look or a picture look on an opacity group
    // that blocks touch from the start of a fade-in to the end of the fade-out. The component
    // sits above the group, which it activates and deactivates.
    class Loading : public Platform::Component
    {
    public:
        enum class Type : std::int32_t
        {
            White = 0,
            Sprite = 1,
        };

        static constexpr float DefaultFadeTime = 0.3f;

        // Scene-set values.
        void SetBackground(Platform::CanvasGroup* background) { _background = background; }
        void SetLooks(Platform::SceneObject* colorObject, Platform::SceneObject* spriteObject)
        {
            _colorObject = colorObject;
            _spriteObject = spriteObject;
        }
        void SetFadeTime(float seconds) { _fadeTime = seconds; }

        // Shows the look at once.
        void ForceFadeIn(Type type);
        // Shows the look and fades the curtain in; completes when the fade has ended.
        Platform::Task<> FadeInAsync(Type type);
        // Fades the curtain out; completes, then stops blocking touch and deactivates unless
        // the waiter began a new fade meanwhile. A fade that a newer one (or ForceFadeIn)
        // supersedes completes without changing anything more.
        Platform::Task<> FadeOutAsync();

        bool IsShown() const;

    private:
        void SelectLook(Type type);
        void Block(bool block);
        Platform::Routine FadeRoutine(float from, float to, Platform::TaskCompletionSource<> done, bool hideAfter);

        Platform::CanvasGroup* _background = nullptr;
        float _fadeTime = DefaultFadeTime;
        Platform::SceneObject* _colorObject = nullptr;
        Platform::SceneObject* _spriteObject = nullptr;
        // Counts the fades begun; only the newest one changes the curtain.
        std::uint64_t _fade = 0;
    };
}
