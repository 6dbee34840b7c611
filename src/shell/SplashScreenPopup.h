#pragma once

#include "shell/PopupBaseGeneric.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    // Found by the campaign service and shown for a moment before an interstitial ad.
    class SplashScreenPopup : public PopupBaseGeneric<NoAnswer>
    {
    };
}
