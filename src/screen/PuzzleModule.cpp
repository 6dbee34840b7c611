/*
 * Ties the puzzle to the module's life: entering Running loads a game into the rules object and
 * passes the steps it returns to the board to show, and entering Finished starts a wait for the
 * module's result. The profile supplies the saved game and its history, and a restart clears both
 * there. Construct must come before either state, since the pointers are used unchecked.
 */
#include "screen/PuzzleModule.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Korvane::Orlath::Modules::Puzzle
{
    using Korvane::Puzzles::Numbers::NumbersGame;

    void PuzzleModule::Construct(NumbersBoard& board, NumbersGame& game, Profile::UserProfile& profile,
                                 QuorvexService& quorvex, ModulesHistory& history)
    {
        _board = &board;
        _game = &game;
        _profile = &profile;
        _quorvex = &quorvex;
        _history = &history;
    }

    bool PuzzleModule::CanContinueGame() const
    {
        const auto state = _profile->PuzzleState();
        if (state == nullptr || !state->IsValid())
            return false;
        const auto& config = _game->Config();
        // A save of 5 by 8 cells is refused when the config says 6 by 8, and a new game starts
        // instead.
        return state->Columns() == config.Columns() && state->Rows() == config.Rows() && state->HasMoves();
    }

    Platform::Task<> PuzzleModule::StatePreprocessor(ModuleState state)
    {
        co_await Module<PuzzleResult, PuzzleToken>::StatePreprocessor(state);
        if (state == ModuleState::Running)
        {
            if (CanContinueGame())
            {
                const auto& history = _profile->PuzzleStateHistory();
                // A saved history longer than the level's limit keeps its newest records.
                std::vector<NumbersGame::Record> records;
                if (history)
                {
                    // A negative limit counts as 0; cast directly, it would become a huge size and
                    // keep every record.
                    const auto limit = static_cast<std::size_t>(std::max(0, _game->Config().RecordedStepsLimit()));
                    // With a limit of 10 and 14 saved records, kept is 10 and copying starts at
                    // index 4. With 3 saved it is 3, so std::prev never steps before the
                    // beginning.
                    const auto kept = static_cast<std::ptrdiff_t>(std::min(limit, history->size()));
                    records.assign(std::prev(history->end(), kept), history->end());
                }
                _board->VisualizeSteps(history ? _game->InitializeGame(_profile->PuzzleState(), records)
                                               : _game->InitializeGame(_profile->PuzzleState()));
            }
            else
                _board->VisualizeSteps(_game->InitializeGame(nullptr));
            if (_history->PreviousModule() == ModulesHistory::MenuModuleName)
                _quorvex->RequestCampaign("gameStarted").Forget();
        }
        else if (state == ModuleState::Finished)
            Scope().Start(ClearGameOnRestart());
    }

    // StatePreprocessor starts this without awaiting it, so the state change does not wait for a
    // result.
    Platform::Task<> PuzzleModule::ClearGameOnRestart()
    {
        PuzzleResult result = co_await WaitForResult();
        if (result.Type() == PuzzleResult::Kind::Restart)
            _profile->UpdatePuzzleSate(nullptr, std::nullopt);
    }
}
