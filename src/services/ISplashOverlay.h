#pragma once

namespace Korvane::Orlath
{
    // The start-up overlay as the splash service uses it: the shell's Splash implements it by
    // starting the fade-in of its splash card.
    class ISplashOverlay
    {
    public:
        virtual ~ISplashOverlay() = default;
        virtual void FadeInSplashCard() = 0;
    };
}
