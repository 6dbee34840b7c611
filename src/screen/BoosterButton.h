#pragma once

#include "platform/async/Task.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "platform/scene/Input.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/Subscription.h"
#include "services/BoosterType.h"
#include "services/SoundType.h"

#include <cstdint>
#include <exception>

namespace Platform
{
    class Animator;
    class CanvasGroup;
    class Image;
    class SceneObject;
    class Text;
}

namespace Korvane::Orlath
{
    class QuorvexService;
}

namespace Korvane::Orlath::Profile
{
    class UserProfile;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class IBoardAudio;
    class NumbersBoard;
    class NumbersController;

    // One booster of the bar: its count badge (or "+" when none is left), a press look, and
    // the tap that arms and uses the booster, or asks for an offer when none is left. Needs
    // an opacity group on its object, which Visible and Interactable drive.
    class BoosterButton : public Platform::Component,
                          public Platform::IInitializable,
                          public Platform::IDisposable,
                          public Platform::IPointerDownHandler,
                          public Platform::IPointerUpHandler,
                          public Platform::IPointerEnterHandler,
                          public Platform::IPointerExitHandler
    {
    public:
        enum class ActivationType : std::int32_t
        {
            // The press fires a trigger and the look goes back by itself.
            Button = 0,
            // The look stays pressed (a bool) while the booster is armed.
            Toggle = 1,
        };

        // Scene-set values.
        struct Parts
        {
            Profile::BoosterType BoosterType = Profile::BoosterType::Shuffle;
            Platform::Text* Count = nullptr;
            Platform::SceneObject* BadgeCount = nullptr;
            Platform::SceneObject* BadgePlus = nullptr;
            // Takes the pointer hits.
            Platform::Image* Image = nullptr;
            Platform::Animator* Animator = nullptr;
            int ActivateParam = 0;
            int DisableParam = 0;
            Audio::SoundType ActivateSound = Audio::SoundType::None;
            Audio::SoundType DeactivateSound = Audio::SoundType::None;
            ActivationType Activation = ActivationType::Toggle;
        };

        void SetParts(const Parts& parts) { _parts = parts; }

        void Construct(NumbersController& controller, Profile::UserProfile& profile, NumbersBoard& board,
                       IBoardAudio* audioManager, QuorvexService& quorvex);

        // Shows the profile's count and follows its changes.
        void Initialize() override;
        void Dispose() override;

        Profile::BoosterType BoosterType() const { return _parts.BoosterType; }

        bool Visible() const;
        void SetVisible(bool visible);
        bool Interactable() const;
        // Narrowed to the booster's enabled state when the button can be disabled, and kept
        // off while the button is hidden or its own offer request runs.
        void SetInteractable(bool interactable);
        // Whether the button follows the enabled state of its booster: its animator has the
        // disable parameter.
        bool CanBeDisabled() const;

        bool IsActivated() const { return _isActivated; }
        bool IsBoosterInUse() const { return _isBoosterInUse; }

        void OnPointerDown(const Platform::PointerEventData& eventData) override;
        void OnPointerUp(const Platform::PointerEventData& eventData) override;
        void OnPointerEnter(const Platform::PointerEventData& eventData) override;
        void OnPointerExit(const Platform::PointerEventData& eventData) override;

        // A Toggle button armed its booster.
        Platform::Event<Profile::BoosterType> OnBoosterPressed;
        // The booster's task ended: used, cancelled or failed.
        Platform::Event<> OnBoosterUsed;

    protected:
        void Awake() override;

    private:
        void OnProfileChanged();
        void SetPressedLook();
        void SetNormalLook();
        Platform::CanvasGroup& Group();
        void Play(Audio::SoundType sound);

        Platform::Task<> OnClick();
        Platform::Task<std::exception_ptr> UseBooster();
        // Asks for an offer of the booster with the button held non-interactable meanwhile.
        Platform::Task<> RequestCampaign(bool lastBooster);

        Parts _parts;
        NumbersController* _controller = nullptr;
        Profile::UserProfile* _profile = nullptr;
        NumbersBoard* _board = nullptr;
        IBoardAudio* _audioManager = nullptr;
        QuorvexService* _quorvex = nullptr;
        Platform::CanvasGroup* _canvasGroup = nullptr;
        Platform::Subscription _profileChanged;

        bool _isActivated = false;
        bool _isBoosterInUse = false;
        bool _isPointerOnBtn = false;
        bool _isPressed = false;
        bool _campaignRunning = false;
    };
}
