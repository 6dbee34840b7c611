#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/scene/Component.h"
#include "services/AudioManager.h"
#include "services/VibrationService.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform
{
    class Animator;
    class Button;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // Base of every popup. A popup is placed inactive in its scene and found, never made:
    // Show activates it; Hide plays its close animation and deactivates it. Every button in it
    // clicks and taps a light haptic before its own handlers run; on Android the back key
    // closes it when it allows that.
    class PopupBase : public Platform::Component
    {
    public:
        static constexpr const char* DefaultPopupHiddenStateName = "Popup_Hidden";
        // Longest a close animation may run before Hide stops waiting for it (real seconds).
        static constexpr double HideTimeoutSeconds = 5.0;

        void Construct(Audio::AudioManager* audioManager, VibrationService* vibrationService);

        virtual void Show();

        // Scene-set values.
        void SetCloseButton(Platform::Button* button) { _closeButton = button; }
        void SetAnimator(Platform::Animator* animator) { _animator = animator; }
        void SetCloseTrigger(int trigger) { _closeTrigger = trigger; }
        void SetCloseWhenBackPressed(bool close) { _closeWhenBackPressed = close; }
        void SetPopupHiddenStateName(std::string name) { _popupHiddenStateName = std::move(name); }

        Platform::Button* CloseButton() const { return _closeButton; }
        bool IsShown() const;

    protected:
        // Set-up when the popup first wakes; derived popups wire their buttons after it.
        void Awake() override;
        // Teardown; derived popups remove their handlers after it.
        void OnDestroy() override;
        // The back key, once per frame while the popup is shown (Android only).
        void Update() override;

        virtual void OnCloseBtnClickHandler();
        // Plays the close animation until its hidden state, then deactivates. A cancelled ct
        // deactivates at once. Ends also when the popup is deactivated meanwhile or the
        // animation overruns HideTimeoutSeconds; when the popup is destroyed it ends with the
        // popup's scope (cancelled, for its awaiters elsewhere).
        virtual Platform::Task<> Hide(Platform::CancellationToken ct);

        // When the back key went down this frame and the popup allows it: hide, then run
        // postAction. A second press while that hide runs does nothing.
        void CheckBackButton(std::function<void()> postAction);
        // Whether the back key reaches popups on this platform.
        bool BackKeyClosesPopups() const;

        enum class StateWait
        {
            Reached,
            // The popup was switched off meanwhile: nothing animates it any more.
            Deactivated,
            TimedOut,
            Cancelled,
        };
        // Waits frame by frame until the animator's base layer is in state, for at most
        // HideTimeoutSeconds (real seconds); ct cancels the wait, the popup's destruction ends it.
        Platform::Task<StateWait> WaitForState(Platform::Animator& animator, const std::string& state,
                                               Platform::CancellationToken ct);

        void SetActive(bool state);

        Audio::AudioManager* _audio = nullptr;
        VibrationService* _vibrationService = nullptr;

    private:
        Platform::Task<> HideByBackKey(std::function<void()> postAction);
        void PlayClickFeedback();

        std::string _popupHiddenStateName = DefaultPopupHiddenStateName;
        Platform::Button* _closeButton = nullptr;
        Platform::Animator* _animator = nullptr;
        int _closeTrigger = 0;
        bool _closeWhenBackPressed = false;

        int _closeListener = 0;
        bool _backKeyHiding = false;
    };
}
