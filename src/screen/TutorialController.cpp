/*
 * Runs the lessons as a small state machine polled every frame. Initialize makes it Ready, Update
 * picks a step and starts Play as a task, and Play holds Playing until the step's own task ends.
 * It then returns to Ready, unless Dispose has set Offline in the meantime.
 */
#include "screen/TutorialController.h"

#include "platform/async/OperationCanceledException.h"
#include "platform/log/Log.h"
#include "screen/BoardServices.h"
#include "screen/NumbersBoard.h"
#include "screen/TutorialStep.h"
#include "services/TutorialEvent.h"
#include "shell/PopupHelper.h"

#include <exception>
#include <memory>

namespace Korvane::Orlath::Tutorial
{
    using Analytics::Events::TutorialEvent;

    // analytics may be null, in which case Play reports nothing; the board is required, as Update
    // uses it unchecked.
    void TutorialController::Construct(Modules::Puzzle::IBoardAnalytics* analytics,
                                       Modules::Puzzle::NumbersBoard& board)
    {
        _analytics = analytics;
        _board = &board;
    }

    void TutorialController::Update()
    {
        // A queue that plays now moves the cells a lesson points at; it is tested again when
        // that queue finishes.
        if (_state != State::Ready || _board->Visualizing())
            return;
        // The first ready step ends the search even when a popup blocks it, so a lesson of lower
        // priority cannot overtake it. It stays ready and is tried again next frame.
        for (TutorialStep* step : _tutorials)
        {
            if (!step->ReadyToShow())
                continue;
            if (!Modules::Puzzle::PopupHelper::HasAnyPopupInContainer(_popupsContainer))
                Scope().Start(Play(*step));
            return;
        }
    }

    Platform::Task<> TutorialController::Play(TutorialStep& step)
    {
        // The others were judged on the board as it was before this lesson, so they need a new
        // TriggerUpdate. The chosen step keeps its flag, because PlayTutorial throws without it.
        for (TutorialStep* other : _tutorials)
            if (other != &step)
                other->SetReadyToShow(false);
        _state = State::Playing;
        if (_analytics != nullptr)
            _analytics->LogEvent(std::make_shared<const TutorialEvent>(step.ID(), TutorialEvent::StatusType::Opened));
        std::exception_ptr failure;
        TutorialStep::Result result = TutorialStep::Result::Skipped;
        try
        {
            result = co_await step.PlayTutorial();
        }
        catch (const Platform::OperationCanceledException&)
        {
            // The step was torn down with the scene: nothing to report, and this stays offline.
            co_return;
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        // A failed lesson is logged without an outcome event, and the controller still becomes
        // Ready again below.
        if (failure)
        {
            Platform::Log::Exception(failure);
        }
        else if (_analytics != nullptr)
        {
            _analytics->LogEvent(std::make_shared<const TutorialEvent>(step.ID(), result));
        }
        // Torn down meanwhile: stays offline.
        if (_state == State::Playing)
            _state = State::Ready;
    }
}
