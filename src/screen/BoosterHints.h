#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "platform/reactive/Subscription.h"
#include "services/BoosterType.h"

#include <vector>

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class BoosterButton;

    // While a booster that asks for cells is armed, the bar gives the screen to it: the top
    // bar and the other buttons go, and the booster's hint shows; all comes back when the
    // booster's task ends.
    class BoosterHints : public Platform::Component, public Platform::IInitializable, public Platform::IDisposable
    {
    public:
        // Scene-set values.
        struct Parts
        {
            Platform::SceneObject* SwitchHint = nullptr;
            Platform::SceneObject* BombHint = nullptr;
            Platform::SceneObject* TopHUDBar = nullptr;
        };

        void SetParts(const Parts& parts) { _parts = parts; }

        void Construct(std::vector<BoosterButton*> boosters);

        void Initialize() override;
        void Dispose() override;

    private:
        void OnBoosterPressed(Profile::BoosterType type);
        void OnBoosterUsed();

        Parts _parts;
        std::vector<BoosterButton*> _boosters;
        std::vector<Platform::Subscription> _subscriptions;
    };
}
