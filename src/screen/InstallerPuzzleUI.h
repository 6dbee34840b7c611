#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "screen/PuzzleHudBuilder.h"
#include "screen/TutorialBuilder.h"
#include "shell/OfferPopupViews.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    class PopupPause;
    class PopupResult;
    class PuzzleUI;

    // The puzzle screen's installer: the screen object, its display and its popups, each as
    // itself, then the booster buttons, the tutorial and the offer popups.
    class InstallerPuzzleUI : public Platform::Component, public Platform::IInstaller
    {
    public:
        // Set by the scene builder.
        void SetReferences(PuzzleUI* puzzleUI, const PuzzleHudObjects& hud, PopupResult* popupResult,
                           PopupPause* popupPause, const TutorialObjects& tutorial)
        {
            _tutorial = tutorial;
            _puzzleUI = puzzleUI;
            _hud = hud;
            _popupResult = popupResult;
            _popupPause = popupPause;
        }

        // The campaigns' offer popups, placed beside pause and result.
        void SetOfferPopups(const UI::OfferPopupViews::OfferPopups& popups) { _offerPopups = popups; }

        void InstallBindings(Platform::DiContainer& container) override;

    private:
        PuzzleUI* _puzzleUI = nullptr;
        PuzzleHudObjects _hud;
        PopupResult* _popupResult = nullptr;
        PopupPause* _popupPause = nullptr;
        TutorialObjects _tutorial;
        UI::OfferPopupViews::OfferPopups _offerPopups;
    };
}
