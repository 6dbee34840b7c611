/*
 * Turns pointer events on a booster button into one run of the booster and keeps its badge, look
 * and interactable state in step. A release over the button starts OnClick, which disarms an armed
 * booster, asks for an offer when the count is below one, or arms and awaits the booster through
 * UseBooster. Separate flags mark the armed phase, the longer in-use phase that lasts until the
 * board stops visualizing, and a running offer request. Construct has to come before Initialize,
 * which subscribes to the profile and reads the count at once.
 */
#include "screen/BoosterButton.h"

#include "monetisation/QuorvexService.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Scheduler.h"
#include "platform/scene/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "screen/BoardServices.h"
#include "screen/NumbersBoard.h"
#include "screen/NumbersController.h"
#include "services/UserProfile.h"
#include "utilities/Exceptions.h"

#include <exception>
#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    void BoosterButton::Construct(NumbersController& controller, Profile::UserProfile& profile, NumbersBoard& board,
                                  IBoardAudio* audioManager, QuorvexService& quorvex)
    {
        _controller = &controller;
        _profile = &profile;
        _board = &board;
        _audioManager = audioManager;
        _quorvex = &quorvex;
    }

    void BoosterButton::Awake()
    {
        Group();
    }

    // Finds or adds the group on first use, so a SetVisible or SetInteractable that comes before
    // Awake works too.
    Platform::CanvasGroup& BoosterButton::Group()
    {
        if (_canvasGroup == nullptr)
        {
            _canvasGroup = Object().GetComponent<Platform::CanvasGroup>();
            if (_canvasGroup == nullptr)
                _canvasGroup = &Object().AddComponent<Platform::CanvasGroup>();
        }
        return *_canvasGroup;
    }

    void BoosterButton::Initialize()
    {
        _profileChanged = _profile->OnProfileChanged().Subscribe([this](Profile::UserProfile&) { OnProfileChanged(); });
        OnProfileChanged();
    }

    void BoosterButton::Dispose()
    {
        _profileChanged.Dispose();
    }

    bool BoosterButton::Visible() const
    {
        return _canvasGroup == nullptr || _canvasGroup->Alpha() > 0;
    }

    void BoosterButton::SetVisible(bool visible)
    {
        Group().SetAlpha(visible ? 1.0f : 0.0f);
    }

    bool BoosterButton::Interactable() const
    {
        return _canvasGroup == nullptr || _canvasGroup->Interactable();
    }

    // Hidden is read from the opacity, so a caller that shows the button again must call
    // SetVisible(true) before this. A request to switch off passes straight through; only a
    // request to switch on can be turned down.
    void BoosterButton::SetInteractable(bool interactable)
    {
        if (interactable && (_campaignRunning || !Visible()))
            interactable = false;
        if (interactable && CanBeDisabled())
            interactable = _controller->IsBoosterEnabled(BoosterType());
        Group().SetInteractable(interactable);
    }

    bool BoosterButton::CanBeDisabled() const
    {
        return _parts.Animator != nullptr && _parts.Animator->HasParameter(_parts.DisableParam);
    }

    void BoosterButton::OnProfileChanged()
    {
        const std::int32_t count = _profile->GetBoosterCount(BoosterType());
        if (_parts.Count != nullptr && count > 0)
            _parts.Count->SetText(std::to_string(count));
        if (_parts.BadgeCount != nullptr)
            _parts.BadgeCount->SetActive(count > 0);
        if (_parts.BadgePlus != nullptr)
            _parts.BadgePlus->SetActive(count <= 0);
        if (!CanBeDisabled())
            return;
        // With none left, the disabled look is cleared even if the controller would refuse the
        // booster, since a tap then leads to an offer and not to a use. The interactable state is
        // left as it is.
        if (count != 0)
        {
            const bool enabled = _controller->IsBoosterEnabled(BoosterType());
            SetInteractable(enabled);
            _parts.Animator->SetBool(_parts.DisableParam, !enabled);
        }
        else
        {
            _parts.Animator->SetBool(_parts.DisableParam, false);
        }
    }

    void BoosterButton::SetPressedLook()
    {
        switch (_parts.Activation)
        {
        case ActivationType::Toggle:
            if (_parts.Animator != nullptr)
                _parts.Animator->SetBool(_parts.ActivateParam, true);
            return;
        case ActivationType::Button:
            if (_parts.Animator != nullptr)
                _parts.Animator->SetTrigger(_parts.ActivateParam);
            return;
        }
        throw Utilities::ArgumentOutOfRangeException("_activationType", static_cast<std::int64_t>(_parts.Activation));
    }

    void BoosterButton::SetNormalLook()
    {
        switch (_parts.Activation)
        {
        case ActivationType::Toggle:
            if (_parts.Animator != nullptr)
                _parts.Animator->SetBool(_parts.ActivateParam, false);
            return;
        case ActivationType::Button:
            return;
        }
        throw Utilities::ArgumentOutOfRangeException("_activationType", static_cast<std::int64_t>(_parts.Activation));
    }

    void BoosterButton::Play(Audio::SoundType sound)
    {
        if (_audioManager != nullptr && sound != Audio::SoundType::None)
            _audioManager->Play(sound, false);
    }

    void BoosterButton::OnPointerDown(const Platform::PointerEventData&)
    {
        if (!Group().Interactable() || _isBoosterInUse || _isActivated || _board->Visualizing())
            return;
        _isPressed = true;
        SetPressedLook();
    }

    void BoosterButton::OnPointerEnter(const Platform::PointerEventData&)
    {
        if (Group().Interactable() && _isPressed)
            SetPressedLook();
        _isPointerOnBtn = true;
    }

    void BoosterButton::OnPointerExit(const Platform::PointerEventData&)
    {
        // An armed button keeps its pressed look when the pointer leaves; UseBooster resets it at
        // the end.
        if (!_isActivated)
            SetNormalLook();
        _isPointerOnBtn = false;
    }

    void BoosterButton::OnPointerUp(const Platform::PointerEventData&)
    {
        if (!Group().Interactable())
            return;
        if (_isPointerOnBtn)
            Scope().Start(OnClick());
        _isPressed = false;
    }

    Platform::Task<> BoosterButton::OnClick()
    {
        const Profile::BoosterType type = BoosterType();
        // A second tap on an armed button only asks the controller to cancel; the first OnClick is
        // still suspended in UseBooster and does the clean-up when its await ends.
        if (_isActivated)
        {
            Play(_parts.DeactivateSound);
            _controller->TryCancelCurrentOperation();
            _isActivated = false;
            co_return;
        }
        if (!_controller->CanPerformActions())
            co_return;
        // This check comes before the enabled check, so an empty booster leads to an offer even if
        // its use would be refused just now.
        if (_profile->GetBoosterCount(type) < 1)
        {
            co_await RequestCampaign(false);
            SetNormalLook();
            co_return;
        }
        if (CanBeDisabled() && !_controller->IsBoosterEnabled(type))
            co_return;

        _isBoosterInUse = true;
        // A one-shot button is not meant to be tapped again to disarm it, so its image stops
        // taking hits until the use and the board's animations are over.
        if (_parts.Activation == ActivationType::Button && _parts.Image != nullptr)
            _parts.Image->SetRaycastTarget(false);
        Play(_parts.ActivateSound);
        const std::exception_ptr failure = co_await UseBooster();

        while (_board->Visualizing())
            co_await Platform::NextFrame(DestroyCancellationToken());
        if (_parts.Image != nullptr)
            _parts.Image->SetRaycastTarget(true);
        _isBoosterInUse = false;
        // The failure is held until here so that the image and the in-use flag are restored first;
        // rethrown earlier, it would leave the button refusing presses.
        if (failure)
            std::rethrow_exception(failure);

        // The count is read again after the use: if the use took it from 1 to 0, the last-booster
        // offer follows at once, while a cancelled use that leaves it at 1 asks for nothing.
        if (_profile->GetBoosterCount(type) == 0)
            co_await RequestCampaign(true);
    }

    // Arms the booster and awaits its use. Whatever the use ends with, the button is disarmed
    // and OnBoosterUsed raised, so the bar comes back; a failure is handed back to report.
    Platform::Task<std::exception_ptr> BoosterButton::UseBooster()
    {
        _isActivated = true;
        // Only a toggle raises the pressed event, yet OnBoosterUsed below is raised for both
        // kinds, so listeners must cope with an end that had no start.
        if (_parts.Activation == ActivationType::Toggle)
        {
            SetPressedLook();
            OnBoosterPressed.Raise(BoosterType());
        }
        std::exception_ptr failure;
        try
        {
            co_await _controller->UseBooster(BoosterType());
        }
        catch (const Platform::OperationCanceledException&)
        {
            // The player disarmed it.
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        _isActivated = false;
        SetNormalLook();
        OnBoosterUsed.Raise();
        co_return failure;
    }

    // A cancelled request counts as a normal end, while any other failure goes on to the caller.
    // Both paths clear _campaignRunning before SetInteractable(true), which would be turned down
    // in the other order.
    Platform::Task<> BoosterButton::RequestCampaign(bool lastBooster)
    {
        _campaignRunning = true;
        Group().SetInteractable(false);
        try
        {
            const auto request = lastBooster ? _quorvex->RequestLastBoosterCampaign(BoosterType())
                                             : _quorvex->RequestNoBoosterCampaign(BoosterType());
            co_await request;
        }
        catch (const Platform::OperationCanceledException&)
        {
        }
        catch (...)
        {
            _campaignRunning = false;
            SetInteractable(true);
            throw;
        }
        _campaignRunning = false;
        SetInteractable(true);
    }
}
