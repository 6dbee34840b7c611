#pragma once

namespace Platform
{
    class DiContainer;
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class PopupGetBooster;
    class PopupGetBoosterFree;
    class PopupMistake;
    class PopupTripleOffer;
}

namespace Korvane::Orlath::UI::OfferPopupViews
{
    // The object trees of the offer popups under parent (a screen canvas, or a full-screen
    // element of one), inactive.
    Modules::Puzzle::PopupMistake& BuildPopupMistake(Platform::SceneObject& parent);
    Modules::Puzzle::PopupGetBooster& BuildPopupGetBooster(Platform::SceneObject& parent);
    Modules::Puzzle::PopupGetBoosterFree& BuildPopupGetBoosterFree(Platform::SceneObject& parent);
    Modules::Puzzle::PopupTripleOffer& BuildPopupTripleOffer(Platform::SceneObject& parent);

    // The offer popups of a screen, each bound as itself.
    struct OfferPopups
    {
        Modules::Puzzle::PopupGetBooster* GetBooster = nullptr;
        Modules::Puzzle::PopupGetBoosterFree* GetBoosterFree = nullptr;
        Modules::Puzzle::PopupMistake* Mistake = nullptr;
        Modules::Puzzle::PopupTripleOffer* TripleOffer = nullptr;
    };
    OfferPopups BuildOfferPopups(Platform::SceneObject& parent);
    void BindOfferPopups(Platform::DiContainer& container, const OfferPopups& popups);
}
