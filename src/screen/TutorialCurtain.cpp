/*
 * Polls for an open popup late in each frame and, on a change, hands the lifted cells from one
 * camera to the other.
 */
#include "screen/TutorialCurtain.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "shell/PopupHelper.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void TutorialCurtain::LateUpdate()
    {
        const bool aside = PopupHelper::HasAnyPopupInContainer(_parts.PopupsContainer);
        // The masks and flags are touched only on a change; _aside starts false, which matches the
        // cameras as BuildTutorial leaves them.
        if (aside == _aside)
            return;
        _aside = aside;
        const int layer = 1 << _parts.TutorialLayer;
        _parts.BoardCamera->SetCullingMask(aside ? _parts.BoardCamera->CullingMask() | layer
                                                 : _parts.BoardCamera->CullingMask() & ~layer);
        _parts.TutorialCamera->SetEnabled(!aside);
        _parts.Overlay->SetEnabled(!aside);
    }
}
