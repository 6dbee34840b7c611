#include "shell/PopupBase.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "services/AudioManager.h"
#include "services/VibrationService.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void PopupBase::Construct(Audio::AudioManager* audioManager, VibrationService* vibrationService)
    {
        _audio = audioManager;
        _vibrationService = vibrationService;
    }

    void PopupBase::Show() { SetActive(true); }

    bool PopupBase::IsShown() const { return Object().ActiveSelf(); }

    void PopupBase::SetActive(bool state) { Object().SetActive(state); }

    bool PopupBase::IsGone() const { return IsDestroyed() || DestroyCancellationToken().IsCancellationRequested(); }

    bool PopupBase::BackKeyClosesPopups()
    {
        auto* engine = Platform::Engine::Current();
        return engine != nullptr && engine->GetApplication().Platform() == Platform::AppPlatform::Android;
    }

    void PopupBase::Awake()
    {
        if (_closeButton != nullptr)
            _closeListener = _closeButton->onClick().AddListener([this] { OnCloseBtnClickHandler(); });

        auto buttons = Object().GetComponentsInChildren<Platform::Button>(true);
        if (_closeButton != nullptr && std::find(buttons.begin(), buttons.end(), _closeButton) == buttons.end())
            buttons.push_back(_closeButton);
        std::weak_ptr<PopupBase*> alive = _alive;
        for (Platform::Button* button : buttons)
        {
            button->onClick().AddListener([alive] {
                if (auto self = alive.lock(); self && (*self)->_audio != nullptr)
                    (*self)->_audio->Play(Audio::SoundType::ButtonClick);
            });
            button->onClick().AddListener([alive] {
                if (auto self = alive.lock(); self && (*self)->_vibrationService != nullptr)
                    (*self)->_vibrationService->PerformHaptic(HapticTypes::LightImpact);
            });
        }
    }

    void PopupBase::OnDestroy()
    {
        if (_closeButton != nullptr && _closeListener != 0)
            _closeButton->onClick().RemoveListener(_closeListener);
        _closeListener = 0;
        for (Platform::Button* button : Object().GetComponentsInChildren<Platform::Button>(false))
            button->onClick().RemoveAllListeners();
        _alive.reset();
    }

    void PopupBase::Update()
    {
        if (BackKeyClosesPopups())
            CheckBackButton(nullptr);
    }

    void PopupBase::OnCloseBtnClickHandler() { Hide(Platform::CancellationToken::None()).Forget(); }

    void PopupBase::CheckBackButton(std::function<void()> postAction)
    {
        auto* engine = Platform::Engine::Current();
        if (engine == nullptr || !engine->GetInput().GetBackKeyDown() || !_closeWhenBackPressed || _backKeyHiding)
            return;
        HideByBackKey(std::move(postAction)).Forget();
    }

    Platform::Task<> PopupBase::HideByBackKey(std::function<void()> postAction)
    {
        _backKeyHiding = true;
        try
        {
            co_await Hide(Platform::CancellationToken::None());
        }
        catch (...)
        {
            if (!IsGone())
                _backKeyHiding = false;
            throw;
        }
        _backKeyHiding = false;
        if (postAction && !IsGone())
            postAction();
    }

    Platform::Task<> PopupBase::Hide(Platform::CancellationToken ct)
    {
        if (!Object().ActiveSelf() || _animator == nullptr)
        {
            SetActive(false);
            co_return;
        }
        _animator->SetTrigger(_closeTrigger);
        const Platform::CancellationToken life = DestroyCancellationToken();
        if (co_await WaitForState(*_animator, _popupHiddenStateName, ct) == StateWait::TimedOut)
            Platform::Log::Error(Object().Name() + ": the close animation did not reach \"" + _popupHiddenStateName +
                                 "\"; closing without it");
        if (life.IsCancellationRequested())
            throw Platform::OperationCanceledException();
        SetActive(false);
    }

    Platform::Task<PopupBase::StateWait> PopupBase::WaitForState(Platform::Animator& animator, const std::string& state,
                                                                 Platform::CancellationToken ct)
    {
        auto& clock = Platform::Engine::Get().GetClock();
        const double deadline = clock.UnscaledTime() + HideTimeoutSeconds;
        const Platform::CancellationToken life = DestroyCancellationToken();
        auto wait = Platform::CancellationTokenSource::CreateLinkedTokenSource({ct, life});
        while (!ct.IsCancellationRequested() && !life.IsCancellationRequested())
        {
            if (animator.CurrentStateName(0) == state)
                co_return StateWait::Reached;
            if (!Object().ActiveInHierarchy())
                co_return StateWait::Deactivated;
            if (clock.UnscaledTime() >= deadline)
                co_return StateWait::TimedOut;
            bool cancelled = false;
            try
            {
                co_await Platform::NextFrame(wait.Token());
            }
            catch (const Platform::OperationCanceledException&)
            {
                cancelled = true;
            }
            if (cancelled)
                break;
        }
        co_return StateWait::Cancelled;
    }
}
