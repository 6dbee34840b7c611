/*
 * Shows an offer card and passes the player's choice to a callback. Show builds the scene if there
 * is no card yet, settles an earlier offer with false, then sets the name and stores the new
 * callback. The buttons, Hide and a repeated Show all go through Answer, which hides the card and
 * empties the stored callback, so one offer gets one answer.
 */
#include "platform/sdk/CreativeCard.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFactory.h"

namespace Platform
{
    namespace
    {
        constexpr Color Night{0.10f, 0.11f, 0.20f, 1};
        constexpr Color Gold{0.98f, 0.72f, 0.20f, 1};
        constexpr Color Green{0.13f, 0.8f, 0.31f, 1};
    }

    CreativeCard::CreativeCard(SceneManager& scenes) : _scenes(scenes)
    {
    }

    void CreativeCard::Show(const std::string& campaignName, std::function<void(bool)> answered)
    {
        if (_card == nullptr)
        {
            // The builder sets _card and _name for later calls. It and the button listeners
            // capture this, so the CreativeCard must outlive their use.
            _scenes.Register(SceneName, [this](Scene& scene) {
                _card = &Ui::CreateCanvas(scene, "CreativeCard", SortingOrder);
                Ui::CreateImage(*_card, "Backdrop", RectLayout::Stretch(-200, -200, -200, -200), {},
                                Color(0, 0, 0, 0.7f));
                SceneObject& panel = Ui::CreateImage(*_card, "Panel", RectLayout::At({0.5f, 0.5f}, {0, 0}, {880, 1200}),
                                                     "Panel", Night, Image::Type::Sliced)
                                         .Object();
                Ui::CreateText(panel, "Kind", RectLayout::At({0.5f, 1}, {0, -110}, {800, 80}), "Special offer", 52,
                               Color::White().WithAlpha(0.7f))
                    .SetRaycastTarget(false);
                Ui::CreateImage(panel, "Mark", RectLayout::At({0.5f, 0.5f}, {0, 150}, {360, 360}), "Logo", Gold)
                    .SetRaycastTarget(false);
                _name = &Ui::CreateText(panel, "Campaign", RectLayout::At({0.5f, 0.5f}, {0, -110}, {820, 90}), "", 44,
                                        Color::White(), FontStyle::Bold);
                _name->SetRaycastTarget(false);
                Ui::CreateButton(panel, "Buy", RectLayout::At({0.5f, 0}, {0, 90}, {600, 140}, {0.5f, 0}), "Button",
                                 Green, "Buy", 60)
                    .onClick()
                    .AddListener([this] { Answer(true); });
                Ui::CreateButton(panel, "Close", RectLayout::At({1, 1}, {-90, -90}, {120, 120}), "RoundedRect",
                                 Color::White().WithAlpha(0.2f), "X", 56)
                    .onClick()
                    .AddListener([this] { Answer(false); });
            });
            _scenes.LoadScene(SceneName);
        }
        // Must run before the new callback is stored, or the new offer would itself be answered
        // false.
        Answer(false);
        // Still null when loading did not run the builder: the caller gets false at once, and the
        // next Show tries again.
        if (_card == nullptr)
        {
            answered(false);
            return;
        }
        _name->SetText(campaignName);
        _answered = std::move(answered);
        _card->SetActive(true);
    }

    void CreativeCard::Hide()
    {
        Answer(false);
    }

    void CreativeCard::Answer(bool bought)
    {
        if (_card != nullptr)
            _card->SetActive(false);
        // The member is emptied before the call, so a callback may call Show or Hide without being
        // answered twice.
        if (auto answered = std::exchange(_answered, nullptr))
            answered(bought);
    }
}
