/*
 * Gives popup tests an animator controller with short opening and closing clips, and a template
 * that assembles a popup object around it. PlacePopup ties the two together through CloseTrigger:
 * the popup is given the same id that the controller's transition waits for, so a close begun by
 * the popup can reach the hiding state.
 */
#pragma once

#include "ShellTestSupport.h"

#include "platform/scene/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "shell/PopupBaseGeneric.h"

#include <memory>
#include <string>
#include <vector>

namespace ShellTest
{
    inline const int CloseTrigger = Platform::Animator::StringToHash("Close");

    // Opens over 0.25 s and closes over 0.25 s into "Popup_Hidden".
    inline std::shared_ptr<Platform::AnimatorController> PopupController(float closeSeconds = 0.25f)
    {
        using Platform::AnimationCurve;
        auto controller = std::make_shared<Platform::AnimatorController>();
        controller->Entry = "Popup_Showing";
        // closeSeconds sets both the length of the hiding state and the end of its alpha curve, so
        // the fade reaches 0 just as the state ends. Keep the two equal when changing either.
        controller->States = {
            {"Popup_Showing", 0.25f, {{"Alpha", AnimationCurve::Linear(0, 0, 0.25f, 1)}}, "Popup_Shown"},
            {"Popup_Shown", 0, {}, ""},
            {"Popup_Hiding", closeSeconds, {{"Alpha", AnimationCurve::Linear(0, 1, closeSeconds, 0)}}, "Popup_Hidden"},
            {"Popup_Hidden", 0, {}, ""},
        };
        controller->Transitions = {
            {"", "Popup_Hiding", Platform::AnimatorTransition::Condition::Trigger, CloseTrigger}};
        return controller;
    }

    // The popup built the way scene builders place one: inactive, with its animator, close
    // button and the given child buttons.
    template <class Popup>
    Popup& PlacePopup(Platform::SceneObject& parent, const std::string& name, bool closeWhenBackPressed = true,
                      std::shared_ptr<Platform::AnimatorController> controller = PopupController())
    {
        // The object stays inactive through all the setters below, so the popup has its animator,
        // trigger and button before anything activates it.
        Platform::SceneObject& object = parent.CreateChild(name, false);
        auto& animator = object.AddComponent<Platform::Animator>(std::move(controller));
        auto& popup = object.AddComponent<Popup>();
        auto& close = object.CreateChild("Close").AddComponent<Platform::Button>();
        popup.SetAnimator(&animator);
        popup.SetCloseTrigger(CloseTrigger);
        popup.SetCloseButton(&close);
        popup.SetCloseWhenBackPressed(closeWhenBackPressed);
        return popup;
    }
}
