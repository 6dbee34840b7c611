#pragma once

namespace Platform
{
    class DiContainer;
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class PopupMistake;
}

namespace Korvane::Orlath::UI::OfferPopupViews
{
    // The object trees of the offer popups under parent (a screen canvas, or a full-screen
    // element of one), inactive.
    Modules::Puzzle::PopupMistake& BuildPopupMistake(Platform::SceneObject& parent);

    // The offer popups of a screen, each bound as itself.
    struct OfferPopups
    {
        Modules::Puzzle::PopupMistake* Mistake = nullptr;
    };
    OfferPopups BuildOfferPopups(Platform::SceneObject& parent);
    void BindOfferPopups(Platform::DiContainer& container, const OfferPopups& popups);
}
