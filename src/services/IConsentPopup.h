#pragma once

#include "platform/async/Task.h"
#include "services/ConsentState.h"

namespace Korvane::Orlath
{
    // The privacy consent popup as the consent service awaits it: Applied on acceptance,
    // NotAsked when closed otherwise. The shell's PopupConsent implements it.
    class IConsentPopup
    {
    public:
        virtual ~IConsentPopup() = default;
        virtual Platform::Task<Ad::ConsentState> ShowAndWait() = 0;
    };
}
