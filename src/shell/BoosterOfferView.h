#pragma once

#include "services/BoosterType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
    class Button;
    class Image;
    class SceneObject;
    class Sprite;
    class Text;
}

namespace Korvane::Orlath::UI
{
    class CommonLoader;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    // What the two booster popups show: a booster's icon, a title with its coloured count,
    // and one button that offers the pack and retries, with a loader in its place while it
    // waits. Any part may be missing.
    struct BoosterOfferView
    {
        // Its child's localised text switches between offering and retrying.
        Platform::Button* Button = nullptr;
        Platform::Text* Title = nullptr;
        Platform::Image* BoosterIcon = nullptr;
        // One per booster, named after it.
        std::vector<std::shared_ptr<Platform::Sprite>> BoosterSprites;
        UI::CommonLoader* Loader = nullptr;
        Platform::SceneObject* NormalState = nullptr;
        Platform::SceneObject* RetryState = nullptr;
        Platform::Text* ErrorText = nullptr;

        // The first sprite whose name holds the booster's name; none clears the icon. The
        // title: the translation of "booster.purchase.screen.title" with the count in the
        // booster's colour and the translation of pluralTerm. Throws KeyNotFoundException for
        // a booster outside the tables.
        void ShowBooster(Profile::BoosterType type, std::int32_t count, const std::string& pluralTerm) const;
        void ShowNormal(const char* buttonTerm) const;
        // The error text becomes "no.internet" only when noInternet.
        void ShowRetry(bool noInternet) const;
        void ShowWaiting() const;
        // Loader hidden, button shown.
        void EndWaiting() const;

    private:
        void SetButtonShown(bool shown) const;
        void SetButtonTerm(const char* term) const;
    };
}
