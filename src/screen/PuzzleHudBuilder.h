#pragma once

#include "services/BoosterType.h"

#include <vector>

namespace Platform
{
    class Button;
    class DiContainer;
    class SceneObject;
}

namespace Korvane::Utilities
{
    class TextSmoothCounter;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoosterButton;
    class BoosterHints;
    class InGameHud;
    class QteButton;

    namespace Services
    {
        class InGameAdInvoker;
        class NoAdsEnabler;
        class QteInvoker;
    }

    // The heads-up display's objects in a scene, for the scene's installer to bind.
    struct PuzzleHudObjects
    {
        Platform::SceneObject* Root = nullptr;
        Platform::SceneObject* TopBar = nullptr;
        Platform::SceneObject* BoosterBar = nullptr;
        InGameHud* Hud = nullptr;
        BoosterHints* Hints = nullptr;
        // In display order.
        std::vector<BoosterButton*> Boosters;
        Utilities::TextSmoothCounter* ScoreLabel = nullptr;
        Platform::Button* PauseButton = nullptr;
        Platform::Button* NoAdsButton = nullptr;
        Platform::SceneObject* SwitchHint = nullptr;
        Platform::SceneObject* BombHint = nullptr;
        Services::NoAdsEnabler* NoAds = nullptr;
        Services::InGameAdInvoker* AdInvoker = nullptr;
        // The quick-time offer's button (hidden until an offer shows) and its driver.
        QteButton* Qte = nullptr;
        Services::QteInvoker* QteOffers = nullptr;

        BoosterButton* Booster(Profile::BoosterType type) const;
    };

    // Design units of the screen that the top bar and the booster bar take; the board fits
    // between them.
    struct PuzzleHudLayout
    {
        static constexpr float TopBarHeight = 330;
        static constexpr float BoosterBarHeight = 420;
    };

    // Builds the display over the whole of parent (an element of a screen canvas): the top bar
    // with the pause button, the score and the no-ads button; the booster bar with a round
    // button per booster and its badges; the hints that take the top bar's place while Switch
    // or Bomb is armed; the in-game ad trigger; the quick-time offer's button over the board's
    // lower right corner. popupsContainer is where the puzzle's popups live (the focus check
    // looks there); build it after the display so popups draw on top.
    PuzzleHudObjects BuildPuzzleHud(Platform::SceneObject& parent, Platform::SceneObject* popupsContainer);

    // Binds the display, the hints and the quick-time offer's button and driver. The ad trigger and the no-ads button are scene objects
    // that the scene's own injection serves.
    void BindPuzzleHud(Platform::DiContainer& container, const PuzzleHudObjects& objects);

    // Binds the buttons as the booster collection and each under its own type, with their hooks.
    void BindBoosterButtons(Platform::DiContainer& container, const PuzzleHudObjects& objects);
}
