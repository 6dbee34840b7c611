/*
 * Declares a component that keeps a service and a chosen haptic from setup until a click needs
 * them.
 */
#pragma once

#include "platform/scene/Component.h"
#include "services/HapticTypes.h"

namespace Platform
{
    class Button;
}

namespace Korvane::Orlath
{
    class VibrationService;
}

namespace Korvane::Orlath::UI
{
    // Plays a haptic pattern whenever the button on the same object is clicked.
    class HapticOnButtonClick : public Platform::Component
    {
    public:
        void Construct(VibrationService* vibrationService) { _vibrationService = vibrationService; }
        void SetHapticType(HapticTypes type) { _hapticType = type; }

    protected:
        void Awake() override;
        void OnDestroy() override;

    private:
        HapticTypes _hapticType = HapticTypes::Selection;
        VibrationService* _vibrationService = nullptr;
        Platform::Button* _button = nullptr;
        // Zero stands for no listener: it stays so when Awake finds no button, and OnDestroy then
        // removes nothing.
        int _listener = 0;
    };
}
