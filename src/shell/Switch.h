#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Input.h"
#include "platform/reactive/Event.h"

namespace Platform
{
    class Animator;
}

namespace Korvane::Utilities
{
    // An on/off widget: a click flips it; every change raises OnChanged and plays the on or
    // off animation of the animator on the same object.
    class Switch : public Platform::Component, public Platform::IPointerClickHandler
    {
    public:
        using SwitchEvent = Platform::Event<bool>;

        // Trigger ids of the animator on the same object.
        void SetTriggers(int onTrigger, int offTrigger)
        {
            _onTrigger = onTrigger;
            _offTrigger = offTrigger;
        }

        bool IsOn() const { return _isOn; }
        // Nothing when state is the current one.
        void SetState(bool state);

        SwitchEvent OnChanged;

        void OnPointerClick(const Platform::PointerEventData& eventData) override;

    protected:
        void Awake() override;
        // An animator starts again from its entry state when enabled: show the state it holds.
        void OnEnable() override;
        // The state set up to the first frame after enabling shows at once, without sliding.
        void LateUpdate() override;

    private:
        void PlayState();

        bool _isOn = false;
        bool _settled = false;
        Platform::Animator* _animator = nullptr;
        int _onTrigger = 0;
        int _offTrigger = 0;
    };
}
