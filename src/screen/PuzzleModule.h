#pragma once

#include "monetisation/QuorvexService.h"
#include "rules/NumbersGame.h"
#include "screen/NumbersBoard.h"
#include "services/ModulesHistory.h"
#include "services/ProfileService.h"
#include "shell/Module.h"
#include "shell/PuzzleResult.h"
#include "shell/PuzzleToken.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    // The puzzle screen's module: when it runs it continues the saved game or starts a new
    // one; the pause and result popups and the back key finish it.
    class PuzzleModule : public Module<PuzzleResult, PuzzleToken>
    {
    public:
        void Construct(NumbersBoard& board, Korvane::Puzzles::Numbers::NumbersGame& game, Profile::UserProfile& profile,
                       QuorvexService& quorvex, ModulesHistory& history);

        // A saved game that this run can continue: valid, of the board size being played,
        // with a move left.
        bool CanContinueGame() const;

    protected:
        Platform::Task<> StatePreprocessor(ModuleState state) override;

    private:
        Platform::Task<> ClearGameOnRestart();

        NumbersBoard* _board = nullptr;
        Korvane::Puzzles::Numbers::NumbersGame* _game = nullptr;
        Profile::UserProfile* _profile = nullptr;
        QuorvexService* _quorvex = nullptr;
        ModulesHistory* _history = nullptr;
    };
}
