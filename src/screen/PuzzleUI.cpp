#include "screen/PuzzleUI.h"

#include "platform/engine/Engine.h"
#include "shell/PopupHelper.h"

namespace Korvane::Orlath::Modules::Puzzle
{
    void PuzzleUI::Construct(PuzzleToken& token, NumbersBoard& board, PopupResult& popupResult)
    {
        _token = &token;
        _board = &board;
        _popupResult = &popupResult;
    }

    void PuzzleUI::Initialize()
    {
        _noMoves = _board->OnNoMoreMoves.Subscribe([this] { OnBoardNoMoves(); });
    }

    void PuzzleUI::Dispose() { _noMoves.Dispose(); }

    void PuzzleUI::OnBoardNoMoves() { _popupResult->Show(); }

    void PuzzleUI::Update()
    {
        if (!Platform::Engine::Get().GetInput().GetBackKeyDown())
            return;
        PopupHelper::DoActionIfNoPopupsInContainer(&Object(), [this] { _token->Finish(PuzzleResult::Kind::Home); });
    }
}
