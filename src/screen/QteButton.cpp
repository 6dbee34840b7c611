/*
 * Fills in and shows the offer button from parts set by the scene. Both SetupAndShow overloads
 * choose a picture and then share ShowWithCount, which writes the reward count and activates the
 * button. The parts are tested for null before use, so a partly wired scene loses only the missing
 * pieces.
 */
#include "screen/QteButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/Sprite.h"
#include "services/GameConfig.h"
#include "utilities/EnumExtensions.h"

#include <string>

namespace Korvane::Orlath::Modules::Puzzle
{
    void QteButton::SetParts(Parts parts)
    {
        _progress = parts.Progress;
        _icon = parts.Icon;
        _count = parts.Count;
        _sprites = std::move(parts.Sprites);
        _btn = parts.Btn;
        _badgeContaner = parts.BadgeContaner;
    }

    void QteButton::Construct(Configs::GameConfig& config)
    {
        // Keeps a pointer into the configuration, which must outlive the button; the count is read
        // afresh at each showing.
        _marketing = &config.Marketing();
    }

    std::shared_ptr<Platform::Sprite> QteButton::FindSprite(std::string_view part) const
    {
        // Empty slots are skipped and the first match in list order wins. The search is
        // case-sensitive and matches anywhere in the name, so "Ice" finds "ButtonIce" but not
        // "Service".
        for (const auto& sprite : _sprites)
            if (sprite != nullptr && sprite->name().find(part) != std::string::npos)
                return sprite;
        return nullptr;
    }

    void QteButton::ShowWithCount(bool badge)
    {
        if (_count != nullptr && _marketing != nullptr)
            _count->SetText("+" + std::to_string(_marketing->QteBoosterCount));
        if (_btn != nullptr)
            _btn->Object().SetActive(true);
        if (_badgeContaner != nullptr)
            _badgeContaner->SetActive(badge);
    }

    void QteButton::SetupAndShow(Profile::BoosterType booster)
    {
        // Without a matching sprite the icon is given null.
        if (_icon != nullptr)
            _icon->SetSprite(FindSprite(Utilities::EnumExtensions::ToString(booster)));
        ShowWithCount(true);
    }

    void QteButton::SetupAndShow(Type type)
    {
        // Type::Booster leaves the icon's current picture, since this overload does not know which
        // booster is meant.
        if (type == Type::Ice && _icon != nullptr)
            _icon->SetSprite(FindSprite("Ice"));
        ShowWithCount(false);
    }

    int QteButton::AddClickHandler(std::function<void()> handler)
    {
        // Returns 0 when there is no button to listen to.
        return _btn != nullptr ? _btn->onClick().AddListener(std::move(handler)) : 0;
    }

    void QteButton::RemoveAllLickHandlers()
    {
        // Clears the whole listener list, not just handlers added through this class.
        if (_btn != nullptr)
            _btn->onClick().RemoveAllListeners();
    }

    void QteButton::SetFillAmount(float amount)
    {
        if (_progress != nullptr)
            _progress->SetFillAmount(amount);
    }

    void QteButton::Hide()
    {
        if (_btn != nullptr)
            _btn->Object().SetActive(false);
    }
}
