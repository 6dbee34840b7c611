#pragma once

#include "platform/scene/Animator.h"
#include "platform/ui/Button.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectLayout.h"
#include "platform/scene/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace Korvane::Utilities
{
    class Switch;
}

namespace Korvane::Orlath::UI
{
    // The colours of the game's interface.
    namespace Palette
    {
        inline constexpr Platform::Color Night = Platform::Rgb(0x1B2440);
        inline constexpr Platform::Color Ink = Platform::Rgb(0x2B3350);
        inline constexpr Platform::Color MutedInk = Platform::Rgb(0x7A819C);
        inline constexpr Platform::Color Panel = Platform::Rgb(0xF4F6FB);
        inline constexpr Platform::Color Well = Platform::Rgb(0xE3E7F2);
        inline constexpr Platform::Color Backdrop{0.04f, 0.06f, 0.13f, 0.72f};
        inline constexpr Platform::Color Green = Platform::Rgb(0x22CE4F);
        inline constexpr Platform::Color Blue = Platform::Rgb(0x37B1FF);
        inline constexpr Platform::Color Orange = Platform::Rgb(0xFF9E2C);
        inline constexpr Platform::Color Red = Platform::Rgb(0xFF6E69);
        inline constexpr Platform::Color Purple = Platform::Rgb(0xCD66DA);
        inline constexpr Platform::Color Gold = Platform::Rgb(0xFFC55A);
    }

    // Building blocks of the popups' object trees, for the scene builders.
    namespace PopupViews
    {
        constexpr float PanelWidth = 900;
        constexpr Platform::Vector2 ButtonSize{620, 150};

        // The trigger of the close animation.
        int CloseTrigger();
        // Opens with a short pop and closes into "Popup_Hidden": "Alpha" fades the popup's
        // opacity group, "Body/Scale" grows its panel.
        std::shared_ptr<const Platform::AnimatorController> PopupController();

        struct Frame
        {
            Platform::SceneObject* Root = nullptr;
            // The panel's content area: children are placed in the panel's rectangle.
            Platform::SceneObject* Panel = nullptr;
            Platform::Animator* Animator = nullptr;
            Platform::Button* Close = nullptr;
            Platform::Text* Title = nullptr;
        };

        // A popup's tree under parent, inactive: a dim backdrop over the whole screen that
        // takes every touch, a rounded panel with its shadow, the title's term when one is
        // given and a round close button at the panel's top right when asked for.
        Frame MakeFrame(Platform::SceneObject& parent, std::string name, Platform::Vector2 panelSize,
                        std::string_view titleTerm, bool closeButton);

        // Adds the popup component to the frame's root and sets the values every popup has.
        template <class Popup>
        Popup& AddPopup(const Frame& frame, bool closeWhenBackPressed)
        {
            auto& popup = frame.Root->AddComponent<Popup>();
            popup.SetAnimator(frame.Animator);
            popup.SetCloseTrigger(CloseTrigger());
            popup.SetCloseButton(frame.Close);
            popup.SetCloseWhenBackPressed(closeWhenBackPressed);
            return popup;
        }

        // A place of that size centred on the panel, y above its middle.
        inline Platform::RectLayout Row(float y, Platform::Vector2 size = ButtonSize)
        {
            return Platform::RectLayout::At({0.5f, 0.5f}, {0, y}, size);
        }

        // A text whose words are the translation of term (a plain text when term is empty).
        Platform::Text& MakeLabel(Platform::SceneObject& parent, std::string name, const Platform::RectLayout& layout,
                                  std::string_view term, float fontSize, Platform::Color color,
                                  Platform::FontStyle style = Platform::FontStyle::Bold);
        // A raised button with a translated label and an optional icon before it.
        Platform::Button& MakeButton(Platform::SceneObject& parent, std::string name,
                                     const Platform::RectLayout& layout, std::string_view term, Platform::Color color,
                                     std::string_view icon = {}, float fontSize = 60);
        // A round button showing an icon.
        Platform::Button& MakeRoundButton(Platform::SceneObject& parent, std::string name,
                                          const Platform::RectLayout& layout, std::string_view icon,
                                          Platform::Color color);
        // A spinning wait indicator with a CommonLoader, inactive.
        Platform::SceneObject& MakeLoader(Platform::SceneObject& parent, std::string name,
                                          const Platform::RectLayout& layout, Platform::Color color);

        // An on/off switch: a track and a knob that slides to the right when on.
        Korvane::Utilities::Switch& MakeSwitch(Platform::SceneObject& parent, std::string name,
                                               const Platform::RectLayout& layout);
    }
}
