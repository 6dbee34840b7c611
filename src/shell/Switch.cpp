/*
 * Flips a stored state on each click, raises OnChanged and fires the matching animator trigger.
 * After enabling, the first LateUpdate runs the animation to its end, so the switch appears
 * already in place; later changes slide normally.
 */
#include "shell/Switch.h"

#include "platform/scene/Animator.h"
#include "platform/scene/SceneObject.h"

namespace Korvane::Utilities
{
    void Switch::Awake()
    {
        _animator = Object().GetComponent<Platform::Animator>();
    }

    void Switch::OnEnable()
    {
        _settled = false;
        if (_isOn)
            PlayState();
    }

    void Switch::LateUpdate()
    {
        if (_settled)
            return;
        // Set before the animator check, so a switch without one also gets here only once per
        // enabling.
        _settled = true;
        if (_animator == nullptr)
            return;
        // Takes the pending trigger, then runs the slide to its end in one step.
        _animator->Advance(0);
        _animator->Advance(60);
    }

    void Switch::SetState(bool state)
    {
        if (state == _isOn)
            return;
        // Stored before raising, so a listener that sets the same state again returns early.
        _isOn = state;
        OnChanged.Raise(state);
        PlayState();
    }

    void Switch::PlayState()
    {
        // SetState may be called before Awake has run, so the animator is looked up on demand.
        if (_animator == nullptr)
            _animator = Object().GetComponent<Platform::Animator>();
        if (_animator != nullptr)
            _animator->SetTrigger(_isOn ? _onTrigger : _offTrigger);
    }

    void Switch::OnPointerClick(const Platform::PointerEventData&)
    {
        SetState(!_isOn);
    }
}
