#pragma once

#include "shell/PopupBaseGeneric.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    // Found by the campaign service and shown while an interstitial ad or offer products
    // load; its object also carries a CommonLoader.
    class SplashScreenLoader : public PopupBaseGeneric<NoAnswer>
    {
    };
}
