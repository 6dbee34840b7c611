#pragma once

#include "platform/di/Interfaces.h"
#include "platform/scene/Component.h"
#include "platform/reactive/Subscription.h"
#include "screen/NumbersBoard.h"
#include "shell/PopupResult.h"
#include "shell/PuzzleToken.h"

namespace Korvane::Orlath::Modules::Puzzle
{

    // The puzzle screen's root: the result popup when no move is left, Home on the back key.
    class PuzzleUI : public Platform::Component, public Platform::IInitializable, public Platform::IDisposable
    {
    public:
        void Construct(PuzzleToken& token, NumbersBoard& board, PopupResult& popupResult);

        void Initialize() override;
        void Dispose() override;

        void OnBoardNoMoves();

    protected:
        void Update() override;

    private:
        PuzzleToken* _token = nullptr;
        NumbersBoard* _board = nullptr;
        PopupResult* _popupResult = nullptr;
        Platform::Subscription _noMoves;
    };
}
