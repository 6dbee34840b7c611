#pragma once

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class PopupConsent;
    class PopupPause;
    class PopupResult;
    class PopupSettings;
}

namespace Korvane::Orlath::UI::GameFlowPopupViews
{
    // Each popup's object tree under parent (a screen canvas, or a full-screen element of
    // one, below the screen object whose back key it shadows), inactive.
    Modules::Puzzle::PopupPause& BuildPopupPause(Platform::SceneObject& parent);
    Modules::Puzzle::PopupConsent& BuildPopupConsent(Platform::SceneObject& parent);
    Modules::Puzzle::PopupSettings& BuildPopupSettings(Platform::SceneObject& parent);
    Modules::Puzzle::PopupResult& BuildPopupResult(Platform::SceneObject& parent);

    // The revive button's animation: it shrinks away into "Button_Revive_Hidden" on this trigger.
    int ReviveDisappearsTrigger();
}
