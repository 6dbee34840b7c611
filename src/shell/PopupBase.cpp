/*
 * Gives popups their common behaviour: showing, click sound and haptics on buttons, and closing by
 * button or back key. Awake connects the buttons, and Update polls the back key. Both ways of
 * closing end in Hide, which fires the close trigger, waits for the animator to reach the hidden
 * state and then deactivates the object. The wait is bounded by a timeout, so a faulty animation
 * cannot keep a popup open.
 */
#include "shell/PopupBase.h"

#include "platform/scene/Animator.h"
#include "platform/ui/Button.h"
#include "platform/async/Scheduler.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/storage/ResourceStore.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "services/AudioManager.h"
#include "services/VibrationService.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    // Either service may be null; the click listeners then leave out the sound or the haptic.
    void PopupBase::Construct(Audio::AudioManager* audioManager, VibrationService* vibrationService)
    {
        _audio = audioManager;
        _vibrationService = vibrationService;
    }

    void PopupBase::Show()
    {
        SetActive(true);
    }

    // Reads the popup's own flag, so a popup under an inactive parent still counts as shown.
    bool PopupBase::IsShown() const
    {
        return Object().ActiveSelf();
    }

    void PopupBase::SetActive(bool state)
    {
        Object().SetActive(state);
    }

    // True on Android only. Without a bound Application the answer is no.
    bool PopupBase::BackKeyClosesPopups() const
    {
        const auto* application = Root().TryResolve<Platform::Application>();
        return application != nullptr && application->Platform() == Platform::AppPlatform::Android;
    }

    void PopupBase::Awake()
    {
        if (_closeButton != nullptr)
            _closeListener = _closeButton->onClick().AddListener([this] { OnCloseBtnClickHandler(); });

        // The search includes inactive children, so buttons of a state not yet shown are covered
        // too. The close button may lie outside the popup's tree; it is added only if missing, as
        // a second entry would play its click twice.
        auto buttons = Object().GetComponentsInChildren<Platform::Button>(true);
        if (_closeButton != nullptr && std::find(buttons.begin(), buttons.end(), _closeButton) == buttons.end())
            buttons.push_back(_closeButton);
        // A button outside the popup may outlive it: its listeners end with the popup's scope.
        for (Platform::Button* button : buttons)
        {
            // The service is checked at the click, not here, so Construct may also run after
            // Awake.
            button->onClick().AddListener(Scope().Bind([this] {
                if (_audio != nullptr)
                    _audio->Play(Audio::SoundType::ButtonClick);
            }));
            button->onClick().AddListener(Scope().Bind([this] {
                if (_vibrationService != nullptr)
                    _vibrationService->PerformHaptic(HapticTypes::LightImpact);
            }));
        }
    }

    void PopupBase::OnDestroy()
    {
        // The close listener captures this without being bound to the scope, so it must be removed
        // by hand. An id of 0 means none was registered.
        if (_closeButton != nullptr && _closeListener != 0)
            _closeButton->onClick().RemoveListener(_closeListener);
        _closeListener = 0;
        for (Platform::Button* button : Object().GetComponentsInChildren<Platform::Button>(false))
            button->onClick().RemoveAllListeners();
    }

    void PopupBase::Update()
    {
        if (BackKeyClosesPopups())
            CheckBackButton(nullptr);
    }

    void PopupBase::OnCloseBtnClickHandler()
    {
        Scope().Start(Hide(Platform::CancellationToken::None()));
    }

    void PopupBase::CheckBackButton(std::function<void()> postAction)
    {
        const auto* input = Root().TryResolve<Platform::Input>();
        // The flag ignores further presses while a hide started by the back key is still running.
        if (input == nullptr || !input->GetBackKeyDown() || !_closeWhenBackPressed || _backKeyHiding)
            return;
        Scope().Start(HideByBackKey(std::move(postAction)));
    }

    Platform::Task<> PopupBase::HideByBackKey(std::function<void()> postAction)
    {
        // Set before the first suspension, so the next Update already sees it.
        _backKeyHiding = true;
        try
        {
            co_await Hide(Platform::CancellationToken::None());
        }
        catch (...)
        {
            // Without this reset a failed hide would leave the back key dead for this popup. The
            // error goes on to the caller and postAction does not run.
            _backKeyHiding = false;
            throw;
        }
        // Cleared before postAction, which may therefore show the popup again with a working back
        // key.
        _backKeyHiding = false;
        if (postAction)
            postAction();
    }

    Platform::Task<> PopupBase::Hide(Platform::CancellationToken ct)
    {
        // Nothing to animate: the popup is inactive already or has no animator, so it is switched
        // off at once.
        if (!Object().ActiveSelf() || _animator == nullptr)
        {
            SetActive(false);
            co_return;
        }
        _animator->SetTrigger(_closeTrigger);
        // Awaited outside the condition: g++ 12 resumes a co_await inside an if-condition into
        // a broken frame.
        const StateWait end = co_await WaitForState(*_animator, _popupHiddenStateName, ct);
        if (end == StateWait::TimedOut)
            Platform::Log::Error(Object().Name() + ": the close animation did not reach \"" + _popupHiddenStateName +
                                 "\"; closing without it");
        // Reached for each outcome of the wait, so cancelling ct cuts the animation short but does
        // not keep the popup open.
        SetActive(false);
    }

    Platform::Task<PopupBase::StateWait> PopupBase::WaitForState(Platform::Animator& animator, const std::string& state,
                                                                 Platform::CancellationToken ct)
    {
        auto& clock = Root().Resolve<Platform::Clock>();
        // Unscaled time keeps running when the game's time scale is 0, so a paused game cannot
        // stall the close.
        const double deadline = clock.UnscaledTime() + HideTimeoutSeconds;
        while (!ct.IsCancellationRequested())
        {
            // Tested before the deadline, so an animation that arrives in the very frame of the
            // timeout still counts as reached.
            if (animator.CurrentStateName(0) == state)
                co_return StateWait::Reached;
            // Also true when a parent was switched off, in which case waiting for the animation
            // has no point.
            if (!Object().ActiveInHierarchy())
                co_return StateWait::Deactivated;
            if (clock.UnscaledTime() >= deadline)
                co_return StateWait::TimedOut;
            try
            {
                co_await Platform::NextFrame(ct);
            }
            catch (const Platform::OperationCanceledException&)
            {
                // ct was cancelled: the loop ends.
            }
        }
        co_return StateWait::Cancelled;
    }
}
