/*
 * Runs a state machine over controller data that is only read here, while each animator keeps its
 * own state, time and parameters. Advance either takes one transition or moves time on and follows
 * Next, then Sample evaluates the tracks, stores the values for TrackValue and passes them to
 * OnSample. _state points into the controller's States, so replacing the controller has to be
 * followed by Enter.
 */
#include "platform/scene/Animator.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cstdint>

namespace Platform
{
    namespace
    {
        // CurrentStateName returns a reference to this, so it has to outlive the call.
        const std::string NoState;
    }

    const AnimatorState* AnimatorController::Find(std::string_view name) const
    {
        for (const auto& state : States)
            if (state.Name == name)
                return &state;
        return nullptr;
    }

    Animator::Animator(std::shared_ptr<const AnimatorController> controller) : _controller(std::move(controller))
    {
        // Enters the entry state without sampling; track values first appear with OnEnable or
        // Advance.
        if (_controller)
            Enter(_controller->Entry);
    }

    int Animator::StringToHash(std::string_view name)
    {
        // 32-bit FNV-1a. The multiplication relies on unsigned wrap-around, and the cast gives
        // bytes above 127 the same hash whether char is signed or not.
        std::uint32_t hash = 2166136261u;
        for (char c : name)
        {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
    {
        _controller = std::move(controller);
        _bools.clear();
        _triggers.clear();
        // Until this runs, _state still points into the previous controller's states.
        Enter(_controller ? _controller->Entry : NoState);
    }

    void Animator::SetTrigger(int id)
    {
        _triggers[id] = true;
    }
    void Animator::ResetTrigger(int id)
    {
        _triggers.erase(id);
    }
    void Animator::SetBool(int id, bool value)
    {
        _bools[id] = value;
    }

    bool Animator::GetBool(int id) const
    {
        // A bool that was never set reads as false, so a BoolFalse condition holds from the start.
        auto it = _bools.find(id);
        return it != _bools.end() && it->second;
    }

    bool Animator::HasParameter(int id) const
    {
        if (!_controller)
            return false;
        return std::any_of(_controller->Transitions.begin(), _controller->Transitions.end(),
                           [id](const AnimatorTransition& transition) { return transition.Parameter == id; });
    }

    const std::string& Animator::CurrentStateName(int layer) const
    {
        return layer == 0 && _state ? _state->Name : NoState;
    }

    float Animator::NormalizedTime() const
    {
        if (!_state || _state->Duration <= 0)
            return 1;
        // Can exceed 1, as _time is not clamped: 3 seconds into a 2 second state without Next
        // gives 1.5.
        return _time / _state->Duration;
    }

    float Animator::TrackValue(std::string_view track, float fallback) const
    {
        auto it = _values.find(track);
        return it == _values.end() ? fallback : it->second;
    }

    void Animator::OnEnable()
    {
        _bools.clear();
        _triggers.clear();
        Enter(_controller ? _controller->Entry : NoState);
        Sample();
    }

    void Animator::Enter(const std::string& name)
    {
        _time = 0;
        _state = _controller ? _controller->Find(name) : nullptr;
        // An empty name is a valid way to have no state, so only a name that isn't found is
        // logged.
        if (_controller && !_state && !name.empty())
            Log::Error("Animator has no state \"" + name + "\"");
    }

    bool Animator::TakeTransition()
    {
        using Condition = AnimatorTransition::Condition;
        // List order is priority: the first transition that holds wins, and at most one is taken
        // per call.
        for (const auto& transition : _controller->Transitions)
        {
            if (!transition.From.empty() && (!_state || _state->Name != transition.From))
                continue;
            // An any-state transition into the current state is skipped; otherwise a bool that
            // stays true would restart the state on every step and its time would never run.
            if (transition.From.empty() && _state && _state->Name == transition.To)
                continue;
            bool holds = false;
            switch (transition.When)
            {
            case Condition::Trigger:
                holds = _triggers.count(transition.Parameter) != 0;
                break;
            case Condition::BoolTrue:
                holds = GetBool(transition.Parameter);
                break;
            case Condition::BoolFalse:
                holds = !GetBool(transition.Parameter);
                break;
            }
            if (!holds)
                continue;
            // Only the transition taken uses up its trigger. A trigger that no transition can take
            // yet stays set for later steps.
            if (transition.When == Condition::Trigger)
                _triggers.erase(transition.Parameter);
            Enter(transition.To);
            return true;
        }
        return false;
    }

    void Animator::Advance(double deltaTime)
    {
        if (!_controller)
            return;
        // A step that takes a transition adds no time, so the new state is first sampled at 0.
        if (!TakeTransition() && _state)
        {
            _time += static_cast<float>(deltaTime);
            // Zero-length states chain on at once; a loop of them stops after a few.
            for (int hops = 0; _state && !_state->Next.empty() && _time >= _state->Duration && hops < 8; ++hops)
            {
                // The overshoot carries over: at 0.6 in a 0.5 second state, the next one starts at
                // about 0.1 instead of losing that time.
                float over = _time - _state->Duration;
                Enter(_state->Next);
                _time = over;
            }
        }
        Sample();
    }

    void Animator::Sample()
    {
        if (!_state)
            return;
        // Past its end a state keeps being sampled at Duration, which holds its last values.
        float at = _state->Duration > 0 ? std::min(_time, _state->Duration) : _time;
        for (const auto& track : _state->Tracks)
        {
            float value = track.Curve.Evaluate(at);
            _values[track.Name] = value;
            if (OnSample)
                OnSample(track.Name, value);
        }
    }
}
