/*
 * Binds the objects of the puzzle screen. The screen and the two popups are dereferenced directly,
 * so SetReferences must have supplied them first.
 */
#include "screen/InstallerPuzzleUI.h"

#include "platform/di/DiContainer.h"
#include "screen/PuzzleUI.h"
#include "shell/PopupPause.h"
#include "shell/PopupResult.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void InstallerPuzzleUI::InstallBindings(Platform::DiContainer& container)
    {
        // The two interfaces make the screen reachable for initialisation and disposal too.
        container.Bind<PuzzleUI, Platform::IInitializable, Platform::IDisposable>(*_puzzleUI);
        BindPuzzleHud(container, _hud);
        container.Bind<PopupResult>(*_popupResult);
        container.Bind<PopupPause>(*_popupPause);
        BindBoosterButtons(container, _hud);
        BindTutorial(container, _tutorial);
        UI::OfferPopupViews::BindOfferPopups(container, _offerPopups);
    }
}
