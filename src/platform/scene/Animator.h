#pragma once

#include "platform/scene/AnimationCurve.h"
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
    struct AnimatorTrack
    {
        std::string Name;
        AnimationCurve Curve;
    };

    // A timed state: its tracks are sampled over Duration seconds; when the time has run out
    // the animator moves on to Next (none: it stays, holding the last values).
    struct AnimatorState
    {
        std::string Name;
        float Duration = 0;
        std::vector<AnimatorTrack> Tracks;
        std::string Next;
    };

    struct AnimatorTransition
    {
        enum class Condition
        {
            Trigger,
            BoolTrue,
            BoolFalse,
        };

        // The state it leaves; empty for any state.
        std::string From;
        std::string To;
        Condition When = Condition::Trigger;
        int Parameter = 0;
    };

    // The state machine of one kind of view, shared by every animator of that kind.
    struct AnimatorController
    {
        std::string Entry;
        std::vector<AnimatorState> States;
        std::vector<AnimatorTransition> Transitions;

        const AnimatorState* Find(std::string_view name) const;
    };

    // Plays an AnimatorController on its object, one step per frame after LateUpdate: first
    // the first transition whose condition holds (a trigger is used up by it), else the state's
    // time runs on. Enabling it starts again from the entry state with every parameter
    // cleared. OnSample receives each track's value after every step.
    class Animator : public Component
    {
    public:
        explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

        // Parameter ids from names.
        static int StringToHash(std::string_view name);

        void SetController(std::shared_ptr<const AnimatorController> controller);
        void SetTrigger(int id);
        void ResetTrigger(int id);
        void SetBool(int id, bool value);
        bool GetBool(int id) const;
        // Whether a transition of the controller reads the parameter.
        bool HasParameter(int id) const;

        // The current state's name on the base layer (the only layer).
        const std::string& CurrentStateName(int layer = 0) const;
        float StateTime() const { return _time; }
        // Time in the state over its duration; 1 for a state without duration.
        float NormalizedTime() const;
        float TrackValue(std::string_view track, float fallback = 0) const;

        std::function<void(const std::string& track, float value)> OnSample;

        void Advance(double deltaTime);

    protected:
        void OnEnable() override;

    private:
        void Enter(const std::string& name);
        bool TakeTransition();
        void Sample();

        std::shared_ptr<const AnimatorController> _controller;
        const AnimatorState* _state = nullptr;
        float _time = 0;
        std::map<int, bool> _bools;
        std::map<int, bool> _triggers;
        std::map<std::string, float, std::less<>> _values;
    };
}
