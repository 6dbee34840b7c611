/*
 * Switches the screen between its normal look and the look for an armed booster, driven by two
 * events of each button. Construct must supply the buttons before Initialize, which subscribes to
 * them, and the same list is walked again on each event. The hints and the top bar may be left
 * unset, as the helper skips a null object.
 */
#include "screen/BoosterHints.h"

#include "platform/scene/SceneObject.h"
#include "screen/BoosterButton.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    namespace
    {
        void SetActive(Platform::SceneObject* object, bool active)
        {
            if (object != nullptr)
                object->SetActive(active);
        }
    }

    void BoosterHints::Construct(std::vector<BoosterButton*> boosters)
    {
        _boosters = std::move(boosters);
    }

    void BoosterHints::Initialize()
    {
        for (BoosterButton* booster : _boosters)
        {
            _subscriptions.push_back(
                booster->OnBoosterPressed.Subscribe([this](Profile::BoosterType type) { OnBoosterPressed(type); }));
            _subscriptions.push_back(booster->OnBoosterUsed.Subscribe([this] { OnBoosterUsed(); }));
        }
    }

    void BoosterHints::Dispose()
    {
        _subscriptions.clear();
    }

    void BoosterHints::OnBoosterPressed(Profile::BoosterType type)
    {
        SetActive(_parts.TopHUDBar, false);
        for (BoosterButton* booster : _boosters)
        {
            // The armed button stays in place so that a second tap can disarm it.
            if (booster->BoosterType() == type)
                continue;
            booster->SetVisible(false);
            booster->SetInteractable(false);
        }
        SetActive(_parts.SwitchHint, type == Profile::BoosterType::Switch);
        SetActive(_parts.BombHint, type == Profile::BoosterType::Bomb);
    }

    void BoosterHints::OnBoosterUsed()
    {
        SetActive(_parts.TopHUDBar, true);
        SetActive(_parts.SwitchHint, false);
        SetActive(_parts.BombHint, false);
        for (BoosterButton* booster : _boosters)
        {
            // Shown first, because SetInteractable refuses to switch on a hidden button.
            booster->SetVisible(true);
            booster->SetInteractable(true);
        }
    }
}
