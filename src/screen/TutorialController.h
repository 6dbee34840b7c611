#pragma once

#include "platform/async/Task.h"
#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Platform
{
    class SceneObject;
}

namespace Korvane::Orlath::Modules::Puzzle
{
    class IBoardAnalytics;
    class NumbersBoard;
}

namespace Korvane::Orlath::Tutorial
{
    class TutorialStep;

    // Plays the first ready lesson of its list, one at a time, while no popup is open and the
    // board is not playing a queue, and reports each showing and its outcome.
    class TutorialController : public Platform::Component, public Platform::IInitializable, public Platform::IDisposable
    {
    public:
        enum class State : std::int32_t
        {
            Offline = 0,
            Ready = 1,
            Playing = 2,
        };

        // Scene-set: where the screen's popups live, and the lessons by priority.
        void SetParts(Platform::SceneObject* popupsContainer, std::vector<TutorialStep*> tutorials)
        {
            _popupsContainer = popupsContainer;
            _tutorials = std::move(tutorials);
        }

        void Construct(Modules::Puzzle::IBoardAnalytics* analytics, Modules::Puzzle::NumbersBoard& board);

        void Initialize() override { _state = State::Ready; }
        void Dispose() override { _state = State::Offline; }

        const std::vector<TutorialStep*>& Tutorials() const { return _tutorials; }
        State CurrentState() const { return _state; }

    protected:
        void Update() override;

    private:
        Platform::Task<> Play(TutorialStep& step);

        Platform::SceneObject* _popupsContainer = nullptr;
        std::vector<TutorialStep*> _tutorials;
        State _state = State::Offline;
        Modules::Puzzle::IBoardAnalytics* _analytics = nullptr;
        Modules::Puzzle::NumbersBoard* _board = nullptr;
    };
}
