/*
 * Fires the marker's animation triggers and reads its state back. Without an animator the triggers
 * do nothing and the marker never counts as hidden.
 */
#include "screen/MagnetObject.h"

#include "platform/scene/Animator.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void MagnetObject::Show()
    {
        if (_parts.Animator != nullptr)
        {
            _parts.Animator->SetTrigger(_parts.ShowTrigger);
        }
    }

    void MagnetObject::Activate()
    {
        if (_parts.Animator != nullptr)
        {
            _parts.Animator->SetTrigger(_parts.ActivateTrigger);
        }
    }

    bool MagnetObject::IsHidden() const
    {
        // The board waits for this at the end of a magnet step.
        return _parts.Animator != nullptr && _parts.Animator->CurrentStateName(0) == _parts.HiddenStateName;
    }
}
