#pragma once

#include "platform/scene/Component.h"
#include "services/BoosterType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform
{
    class Button;
    class Image;
    class SceneObject;
    class Sprite;
    class Text;
}

namespace Korvane::Orlath::Configs
{
    class GameConfig;
    struct MarketingConfig;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // The quick-time offer's button: a booster's or the ice's picture inside a countdown ring,
    // with a "+N" badge for boosters. It stays hidden until an offer shows it.
    class QteButton : public Platform::Component
    {
    public:
        enum class Type : std::int32_t
        {
            Booster = 0,
            Ice = 1,
        };

        // Scene-set values.
        struct Parts
        {
            Platform::Image* Progress = nullptr;
            Platform::Image* Icon = nullptr;
            Platform::Text* Count = nullptr;
            std::vector<std::shared_ptr<Platform::Sprite>> Sprites = std::vector<std::shared_ptr<Platform::Sprite>>(4);
            Platform::Button* Btn = nullptr;
            Platform::SceneObject* BadgeContaner = nullptr;
        };

        void SetParts(Parts parts);
        void Construct(Configs::GameConfig& config);

        // The booster's picture, "+N" and the badge.
        void SetupAndShow(Profile::BoosterType booster);
        // For Ice the ice's picture; no badge.
        void SetupAndShow(Type type);

        int AddClickHandler(std::function<void()> handler);
        void RemoveAllLickHandlers();
        // The ring's fill, 0 to 1.
        void SetFillAmount(float amount);
        // For the end of the hide animation.
        void Hide();

    private:
        // The first sprite whose name contains part, or null.
        std::shared_ptr<Platform::Sprite> FindSprite(std::string_view part) const;
        void ShowWithCount(bool badge);

        Platform::Image* _progress = nullptr;
        Platform::Image* _icon = nullptr;
        Platform::Text* _count = nullptr;
        std::vector<std::shared_ptr<Platform::Sprite>> _sprites = std::vector<std::shared_ptr<Platform::Sprite>>(4);
        Platform::Button* _btn = nullptr;
        Platform::SceneObject* _badgeContaner = nullptr;
        const Configs::MarketingConfig* _marketing = nullptr;
    };
}
