/*
 * Ties a haptic to a button's click: waking finds the button beside the component and registers a
 * listener, and destruction takes that listener off again.
 */
#include "shell/HapticOnButtonClick.h"

#include "platform/ui/Button.h"
#include "platform/scene/SceneObject.h"
#include "services/VibrationService.h"

namespace Korvane::Orlath::UI
{
    void HapticOnButtonClick::Awake()
    {
        _button = Object().GetComponent<Platform::Button>();
        if (_button != nullptr)
            _listener = _button->onClick().AddListener([this] {
                // The service is read at click time, so it may be set after the listener is
                // registered.
                if (_vibrationService != nullptr)
                    _vibrationService->PerformHaptic(_hapticType);
            });
    }

    void HapticOnButtonClick::OnDestroy()
    {
        if (_button != nullptr && _listener != 0)
            _button->onClick().RemoveListener(_listener);
    }
}
